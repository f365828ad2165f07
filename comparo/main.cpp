/*
 * Hands the process's arguments to a host platform and exits with the comparison's status.
 */
#include "comparo/comparo.h"
#include "platform/host_platform.h"

int main(int argc, char** argv) {
  dos::HostPlatform platform(argc, argv);
  return comparo::run(platform);
}
