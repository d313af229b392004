// --port: the port Tillview opens is what the command line named, for this run only.

#include "cli/port_override.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "link/library_link.h"
#include "regilink.h"

namespace tillview::testing {
namespace {

// The result of one Open call: the status it returned and the handle it wrote.
struct Opened {
  std::int32_t status;
  std::int32_t handle;
};

// Copies the name into a zeroed buffer so that it ends in a NUL, as long as the name is shorter
// than REGILINK_BUFFER_SIZE, since std::string::copy writes no terminator. It then opens the port
// through the given link, whether that is the library itself or the override.
Opened OpenThrough(RegisterLink& link, const std::string& name) {
  char port[REGILINK_BUFFER_SIZE] = {};
  name.copy(port, name.size());
  std::int32_t handle = 0;
  const std::int32_t status = link.Open(port, &handle, 9600);
  return {status, handle};
}

class PortOverride : public ::testing::Test {
 protected:
  // Unsets REGILINK_COM7 so that the mapping one test sets does not leak into the tests that run
  // after it.
  ~PortOverride() override {
    library_->Close(0);
    unsetenv("REGILINK_COM7");
  }
  // Declared before library_ on purpose: members are initialised in declaration order, and
  // LoadRegisterLink writes its reason into this string.
  std::string reason_;
  std::unique_ptr<RegisterLink> library_ = LoadRegisterLink(reason_);
};

TEST_F(PortOverride, OpensTheSimulatedRegisterAndKeepsTheLibrarysExtensions) {
  // An empty reason means the library loaded; the checks below go through library_.
  ASSERT_EQ(reason_, "");
  PortOverrideLink link(*library_, "sim");
  const Opened opened = OpenThrough(link, "COM7");
  EXPECT_EQ(opened.status, REGILINK_OK);
  EXPECT_GT(opened.handle, 0);
  // Without them, the lamp could not name the device and the program would poll the register.
  EXPECT_EQ(link.DeviceName(opened.handle), library_->DeviceName(opened.handle));
  EXPECT_NE(link.DeviceName(opened.handle), "");
  // The override must pass through the descriptor the library gives for waiting, the same value
  // the library returns for the same handle.
  const std::optional<int> descriptor = link.WaitDescriptor(opened.handle);
  ASSERT_TRUE(descriptor.has_value());
  EXPECT_EQ(descriptor, library_->WaitDescriptor(opened.handle));
}

// The environment maps COM7 to the simulator, but the override names a device that does not exist,
// so REGILINK_ENODEV shows that the command line won.
TEST_F(PortOverride, WinsOverTheEnvironment) {
  setenv("REGILINK_COM7", "sim", 1);
  PortOverrideLink link(*library_, "/nonexistent-tillview-device");
  EXPECT_EQ(OpenThrough(link, "COM7").status, REGILINK_ENODEV);
}

// A name that is not a plain port goes to the library unchanged, and the library rejects it. The
// override leaves no REGILINK_COM7 variable behind.
TEST_F(PortOverride, LeavesANameThatIsNoPortToTheLibrary) {
  PortOverrideLink link(*library_, "sim");
  EXPECT_EQ(OpenThrough(link, "COM7; sim").status, REGILINK_EINVAL);
  EXPECT_EQ(std::getenv("REGILINK_COM7"), nullptr);
}

}  // namespace
}  // namespace tillview::testing
