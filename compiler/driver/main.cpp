// The vek program: the compiler run on the host's files and console.
#include "compiler/driver/driver.h"
#include "platform/host_platform.h"

int main(int argc, char** argv) {
  dos::HostPlatform platform(argc, argv);
  return vek::run_compiler(platform);
}
