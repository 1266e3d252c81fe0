// Runs the window tests inside one application object, made only when tests run (not on listing).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "window/toolkit/application.h"

namespace {

class ApplicationEnvironment final : public ::testing::Environment {
 public:
  void SetUp() override { application_ = std::make_unique<velmorin::TApplication>(argc_, argv_); }
  void TearDown() override { application_.reset(); }

 private:
  int argc_ = 1;
  char name_[12] = "window_test";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<velmorin::TApplication> application_;
};

}  // namespace

int main(int argc, char** argv) {
  // The tests expect the source texts, whatever language the machine speaks; the language
  // tests choose their own.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"}) unsetenv(variable);
  setenv("LANG", "C.UTF-8", 1);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);
  return RUN_ALL_TESTS();
}
