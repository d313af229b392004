#pragma once

namespace tillview {

struct Engine;

// Reads "art" into the article table, then "porta" and "subtot", from the working folder.
void ReadDataFiles(Engine& engine);

// Looks up the code in WorkText and queues the article's keys, or the code with PLU.
void LookupArticle(Engine& engine);

}  // namespace tillview
