// Inputs the fuzz targets once failed on, kept under
// tests/samples/regressions/<target>/, replayed through the targets' own
// checks (fuzz/FuzzChecks.h): one test per saved input, none for a folder
// with nothing in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/FuzzChecks.h"

namespace {

struct SavedInput {
  std::string target;
  std::filesystem::path file;
};

std::vector<SavedInput> SavedInputs() {
  std::vector<SavedInput> inputs;
  const std::filesystem::path root = std::filesystem::path(TESSARIN_SAMPLES_DIR) / "regressions";
  for (const char* target :
       {"bmp_reader", "cell_count", "conversion", "png_reader", "jpeg_reader", "webp_reader"}) {
    if (!std::filesystem::is_directory(root / target)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(root / target)) {
      if (entry.is_regular_file()) inputs.push_back({target, entry.path()});
    }
  }
  return inputs;
}

class FuzzReplay : public testing::TestWithParam<SavedInput> {};

TEST_P(FuzzReplay, PassesTheTargetsChecks) {
  std::ifstream in(GetParam().file, std::ios::binary);
  const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
  EXPECT_NO_THROW(fuzzing::CheckFor(GetParam().target, bytes)) << GetParam().file;
}

INSTANTIATE_TEST_SUITE_P(Saved, FuzzReplay, testing::ValuesIn(SavedInputs()),
                         [](const testing::TestParamInfo<SavedInput>& saved) {
                           std::string name =
                               saved.param.target + "_" + saved.param.file.filename().string();
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FuzzReplay);

// The replay decodes a conversion input exactly as the target does: a crash
// found at the largest count must replay at the largest count.
TEST(FuzzReplay, CountByteDecodesAsTheTargetDecodesIt) {
  EXPECT_EQ(fuzzing::CountForByte(4), 2147483647);
  EXPECT_EQ(fuzzing::CountForByte(5), -2147483647 - 1);
  EXPECT_EQ(fuzzing::CountForByte(125), 25);
}

// A misspelt target is an error, not a replay that checks nothing.
TEST(FuzzReplay, UnknownTargetIsAnError) {
  const std::vector<std::uint8_t> nothing;
  EXPECT_THROW(fuzzing::CheckFor("no_such_target", nothing), fuzzing::CheckFailed);
}

}  // namespace
