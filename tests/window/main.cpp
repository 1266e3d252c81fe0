// Runs the window tests inside one application object, made only when tests run (not on listing).
#include <gtest/gtest.h>

#include <memory>

#include "window/application.h"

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
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);
  return RUN_ALL_TESTS();
}
