#include "app/cli.h"

int main(int argc, char** argv) {
  return kx::Main(argc, argv);
}
