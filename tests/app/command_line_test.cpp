// Exit codes of the command line: 0 done, 2 bad arguments or input files.
#include <gtest/gtest.h>

#include "tests/app/app_run.h"
#include "tests/support/temp_dir.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using test_support::RunUpdraft;
using test_support::TempDir;
using test_support::WriteText;

TEST(CommandLine, BadArgumentsAndInputFilesExitWithTwo) {
  TempDir dir;
  // A down event takes a frame, a finger, x and y. This line stops after x, so the file opens and
  // the refusal comes from parsing its script.
  WriteText(dir.File("bad-input.txt"), "1 down 0 10\n");
  struct Case {
    std::vector<std::string> args;
    int code;
  };
  // Two rows expect 0, so a program that answered 2 to everything would fail here too. The bad
  // rows each reach a different check, from number parsing to opening files.
  const Case cases[] = {
      {{"--help"}, 0},
      {{"--headless", "--frames", "2"}, 0},
      {{"--frames", "lots"}, 2},
      {{"--headless", "--scene", "Nowhere"}, 2},
      {{"--headless", "--input", dir.File("missing.txt")}, 2},
      {{"--headless", "--input", dir.File("bad-input.txt")}, 2},
      {{"--headless", "--trace", dir.File("no/such/dir/t.jsonl")}, 2},
      {{"--headless", "--record", dir.File("no/such/dir/r.replay")}, 2},
      {{"--headless", "--replay", dir.File("missing.replay")}, 2},
  };
  for (const Case& c : cases) {
    std::string text;
    for (const auto& a : c.args) text += a + " ";
    // The joined arguments name the row that failed.
    EXPECT_EQ(RunUpdraft(c.args), c.code) << text;
  }
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
