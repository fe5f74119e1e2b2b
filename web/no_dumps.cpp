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

bool DumpWriter::Check(std::string*) {
  return true;
}

bool DumpWriter::Finish(std::string*) {
  return true;
}

bool WriteDump(const Console& con, const std::string& dir, const std::string& name, int index,
               const std::string& key, int scene, const DumpLook& look, std::string* error) {
  return DumpWriter().Write(con, dir, name, index, key, scene, look, error);
}

}  // namespace kx
