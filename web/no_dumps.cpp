// The page has no files to write: a run in the browser never asks for dumps, and this says
// so should it ever try.
#include "app/write_dump.h"

namespace kx {

struct DumpWriter::Memory {};

DumpWriter::DumpWriter() = default;
DumpWriter::~DumpWriter() = default;

bool DumpWriter::Write(const Console&, const std::string&, const std::string&, int,
                       const std::string&, int, const DumpLook&, std::string* error) {
  *error = "the web page writes no dumps";
  return false;
}

bool WriteDump(const Console&, const std::string&, const std::string&, int, const std::string&, int,
               const DumpLook&, std::string* error) {
  *error = "the web page writes no dumps";
  return false;
}

}  // namespace kx
