/*
 * Decides whether a file the user named may be written. The shop's own files are listed, each with
 * words naming it, and the target is compared with each by file identity and by resolved path.
 * When none matches, the processes holding the target open are asked for a running Tillview.
 * WhyNotWriteOver returns the first reason found, worded for the user, or an empty string.
 */
#include "cli/output_guard.h"

#include <array>
#include <string_view>
#include <system_error>
#include <vector>

#include "articles/article_file.h"
#include "cli/shop_check.h"
#include "cli/shop_lock.h"
#include "demo/demo_script.h"
#include "journal/journal_schema.h"
#include "journal/recovery_file.h"
#include "readers/field_reader.h"
#include "readers/file_holders.h"
#include "server/journal_settings.h"
#include "words/own_words.h"

namespace tillview {
namespace {

namespace fs = std::filesystem;

struct GuardedFile {
  fs::path path;
  std::string_view what;  // marked for translation
};

// Built anew on each call from the shop folder; these are names, compared whether or not the files
// exist, so a journal's companions are guarded before SQLite has made them.
std::vector<GuardedFile> GuardedFilesOf(const fs::path& shop) {
  const fs::path journal = shop / journal::kJournalFileName;
  const std::string journalName = journal.string();
  return {
      {journal, OWN_WORDS("output guard", "the shop's journal")},
      // SQLite's companions of the journal: a report written there would be taken for the log
      // of writes not yet in the journal at its next opening.
      {journalName + "-wal", OWN_WORDS("output guard", "the journal's write-ahead log")},
      {journalName + "-shm", OWN_WORDS("output guard", "the journal's shared memory")},
      {journalName + "-journal", OWN_WORDS("output guard", "the journal's rollback file")},
      {journal::RecoveryFileFor(journal), OWN_WORDS("output guard", "the journal's recovery file")},
      {journal::RecoveryFallbacksFor(journal).front(),
       OWN_WORDS("output guard", "the journal's recovery file")},
      {shop / kArticleFileName, OWN_WORDS("output guard", "a data file of the shop")},
      {shop / kPortFileName, OWN_WORDS("output guard", "a data file of the shop")},
      {shop / kSubtotalFileName, OWN_WORDS("output guard", "a data file of the shop")},
      {shop / kDemoFileName, OWN_WORDS("output guard", "a data file of the shop")},
      {shop / kPictureFileName, OWN_WORDS("output guard", "a data file of the shop")},
      {shop / server::kShopSettingsFile, OWN_WORDS("output guard", "the shop's settings")},
      {shop / kShopLockFileName, OWN_WORDS("output guard", "the shop's lock file")},
  };
}

// Where `file` leads: symbolic links followed, even to a file not there yet, and ".." taken away.
fs::path Resolved(fs::path file) {
  // A relative link target is taken from the link's own folder, so /shop/out pointing to ../x
  // becomes /shop/../x, which weakly_canonical then reduces to /x.
  std::error_code error;
  file = fs::absolute(file, error);
  // As the kernel does, a chain of links ends after forty.
  for (int link = 0; link < 40 && fs::is_symlink(file, error); ++link) {
    const fs::path target = fs::read_symlink(file, error);
    if (error) {
      break;
    }
    file = target.is_absolute() ? target : file.parent_path() / target;
  }
  const fs::path resolved = fs::weakly_canonical(file, error);
  // When weakly_canonical fails, the lexically normalized path is used, so ".." is still removed.
  return error ? file.lexically_normal() : resolved;
}

// fs::equivalent finds a second hard link, but only when both files exist; for a target not made
// yet it gives an error, and the comparison of resolved paths decides. An empty guarded path never
// matches.
bool SameFile(const fs::path& target, const fs::path& resolvedTarget, const fs::path& guarded) {
  std::error_code error;
  if (fs::equivalent(target, guarded, error) && !error) {
    return true;
  }
  return !guarded.empty() && resolvedTarget == Resolved(guarded);
}

// Only a holder whose program is exactly "tillview" counts, and the first such holder found is
// named with its process number.
std::string HeldByTillview(const fs::path& target) {
  for (const FileHolder& holder : FindFileHolders(target)) {
    if (holder.program == "tillview") {
      return FillIn(OwnWords("output guard", "a file that a running Tillview holds (process %1)"),
                    {std::to_string(holder.pid)});
    }
  }
  return {};
}

}  // namespace

std::string WhyNotWriteOver(const fs::path& target, const fs::path& shopFolder) {
  const fs::path resolvedTarget = Resolved(target);
  std::string what;
  // The first match in the list decides the words; the holders are asked only when no guarded file
  // matched.
  for (const GuardedFile& guarded : GuardedFilesOf(shopFolder)) {
    if (SameFile(target, resolvedTarget, guarded.path)) {
      what = OwnWords("output guard", guarded.what);
      break;
    }
  }
  if (what.empty()) {
    what = HeldByTillview(target);
  }
  return what.empty() ? std::string()
                      : FillIn(OwnWords("output guard", "will not write over %1: it is %2"),
                               {target.string(), what});
}

}  // namespace tillview
