/*
 * Minimal field reading and data-file setup on the engine: ReadField yields no field, and
 * ReadDataFiles gives the port and subtotal label fixed values.
 */
#include "articles/articles.h"

#include "articles/field_reader.h"
#include "core/engine.h"

namespace tillview {

bool ReadField(std::istream& input, std::string& field) {
  (void)input;
  field.clear();
  return false;
}

bool AtEndOfData(std::istream& input) {
  return input.peek() == std::istream::traits_type::eof();
}

void ReadDataFiles(Engine& engine) {
  engine.state.PortNumber = "2";
  engine.state.SubtotalLabel = "SUBTOT";
}

void LookupArticle(Engine& engine) {
  (void)engine;
}

}  // namespace tillview
