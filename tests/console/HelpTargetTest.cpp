#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "console/HelpTarget.h"

namespace telvane {
namespace {

namespace fs = std::filesystem;

class HelpTargetTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(root_ / "bin"); }
  void TearDown() override { fs::remove_all(root_); }
  void Touch(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
  }
  std::string Target() { return HelpTarget((root_ / "bin").string() + "/"); }

  // A folder of this test's own: tests run side by side (ctest -j, other builds on the same
  // machine), and one test's clean-up must not pull the folder from under another.
  fs::path root_ = fs::path(::testing::TempDir()) /
                   ("HelpTargetTest-" +
                    std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                    "-" + std::to_string(std::random_device{}()));
};

TEST_F(HelpTargetTest, HelpProgramFirstThenTheGuideBesideTheProgramThenTheInstalledGuide) {
  EXPECT_EQ(Target(), "");

  Touch(root_ / "share/telvane" / UserGuideName);
  EXPECT_EQ(fs::weakly_canonical(Target()), root_ / "share/telvane" / UserGuideName);

  Touch(root_ / "bin" / UserGuideName);
  EXPECT_EQ(fs::path(Target()), root_ / "bin" / UserGuideName);

  Touch(root_ / "bin" / HelpProgramName);
  EXPECT_EQ(fs::path(Target()), root_ / "bin" / HelpProgramName);
}

TEST_F(HelpTargetTest, AFolderNamedLikeTheHelpProgramIsNotIt) {
  fs::create_directories(root_ / "bin" / HelpProgramName);
  Touch(root_ / "bin" / UserGuideName);
  EXPECT_EQ(fs::path(Target()), root_ / "bin" / UserGuideName);
}

}  // namespace
}  // namespace telvane
