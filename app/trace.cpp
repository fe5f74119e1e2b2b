#include "app/trace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <memory>

#include "app/session.h"
#include "console/exit_code.h"
#include "console/shown_text.h"

namespace kx {

namespace {

// Texts hold character codes 0 to 255; each code becomes the code point of that number.
void AppendText(std::string& out, const std::string& text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char ch : text) {
    const auto code = static_cast<uint8_t>(ch);
    if (code == '"' || code == '\\') {
      out += '\\';
      out += ch;
    } else if (code < 0x20) {
      out += "\\u00";
      out += kHex[code >> 4];
      out += kHex[code & 15];
    } else if (code < 0x80) {
      out += ch;
    } else {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  out += '"';
}

template <class T>
void AppendNumber(std::string& out, T value) {
  char digits[32];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, ec == std::errc() ? end : digits);
}

void AppendValue(std::string& out, const TraceValue& value) {
  switch (value.kind) {
    case TraceValue::Kind::kInt:
      AppendNumber(out, value.i);
      return;
    case TraceValue::Kind::kReal:
      AppendNumber(out, value.r);
      return;
    case TraceValue::Kind::kText:
      AppendText(out, value.s);
      return;
    case TraceValue::Kind::kNone:
      break;
  }
  out += "null";
}

// The length of the file up to the end of its last whole line, or -1 when it cannot be read.
off_t WholeLinesLength(int fd, off_t size) {
  char buffer[4096];
  for (off_t end = size; end > 0;) {
    const off_t start = end > off_t{sizeof buffer} ? end - off_t{sizeof buffer} : 0;
    const auto count = static_cast<std::size_t>(end - start);
    if (::pread(fd, buffer, count, start) != static_cast<ssize_t>(count)) return -1;
    for (std::size_t i = count; i-- > 0;) {
      if (buffer[i] == '\n') return start + static_cast<off_t>(i) + 1;
    }
    end = start;
  }
  return 0;
}

// A write that failed part-way can leave half a line at the end of the file. A trace in a
// regular file is cut back to its last whole line, so that every line left in it still reads
// as one record; a trace into a pipe or a device is left as it is.
bool CutToLastWholeLine(int fd, const std::string& path) {
  struct stat written {};
  if (::fstat(fd, &written) != 0 || !S_ISREG(written.st_mode)) return false;
  const int reader = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (reader < 0) return false;
  struct stat read {};
  const bool same =
      ::fstat(reader, &read) == 0 && read.st_ino == written.st_ino && read.st_dev == written.st_dev;
  const off_t keep = same ? WholeLinesLength(reader, written.st_size) : -1;
  ::close(reader);
  return keep >= 0 && (keep == written.st_size || ::ftruncate(fd, keep) == 0);
}

}  // namespace

std::unique_ptr<TraceWriter> TraceWriter::Open(const std::string& path,
                                               const std::vector<std::string>& ops,
                                               std::string* error) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) {
    if (error) *error = "cannot write trace file '" + ShownText(path) + "'";
    return nullptr;
  }
  return std::unique_ptr<TraceWriter>(new TraceWriter(file, path, ops));
}

TraceWriter::TraceWriter(std::FILE* file, const std::string& path,
                         const std::vector<std::string>& ops)
    : file_(file), path_(path), ops_(ops.begin(), ops.end()) {
  static constexpr std::size_t kBuffer = 1 << 20;
  buffer_ = std::make_unique<char[]>(kBuffer);
  std::setvbuf(file_, buffer_.get(), _IOFBF, kBuffer);
}

TraceWriter::~TraceWriter() {
  if (file_ != nullptr) std::fclose(file_);
}

bool TraceWriter::Close(std::string* error) {
  if (file_ == nullptr) return true;  // a failure met earlier has been told already
  const int reason = CloseFile();
  if (reason == 0) return true;
  failed_ = true;
  if (error)
    *error = "cannot write trace file '" + ShownText(path_) + "': " + std::strerror(reason);
  return false;
}

// Writes what is left, closes the file, and returns 0 or the reason it failed; after a
// failure the file ends with a whole line.
int TraceWriter::CloseFile() {
  const int fd = ::fcntl(::fileno(file_), F_DUPFD_CLOEXEC, 0);
  const bool closed = std::fclose(file_) == 0;
  const int reason = closed ? 0 : errno;
  file_ = nullptr;
  if (fd < 0) return reason;
  if (!closed || failed_) CutToLastWholeLine(fd, path_);
  ::close(fd);
  return reason;
}

// The run cannot go on without its trace: it ends at once with the reason.
void TraceWriter::Failed() {
  const int reason = errno;
  failed_ = true;
  CloseFile();
  throw StopRun{ExitCode::kOutputFailed,
                "cannot write trace file '" + ShownText(path_) + "': " + std::strerror(reason)};
}

// A trace of a long run has millions of lines, so each is built by hand into one reused
// buffer rather than through a document object.
void TraceWriter::Record(double seconds, std::string_view op, const std::vector<TraceValue>& args,
                         const TraceValue& result) {
  if (!Wants(op) || file_ == nullptr) return;
  line_.clear();
  line_ += "{\"t\":";
  AppendNumber(line_, seconds);
  line_ += ",\"op\":\"";
  line_ += op;
  line_ += "\",\"args\":[";
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) line_ += ',';
    AppendValue(line_, args[i]);
  }
  line_ += "],\"result\":";
  AppendValue(line_, result);
  line_ += "}\n";
  if (std::fwrite(line_.data(), 1, line_.size(), file_) != line_.size()) Failed();
  // A key that arrives is the moment someone watching the trace waits for.
  if (op == "PollKey" && result.kind == TraceValue::Kind::kText && !result.s.empty() &&
      std::fflush(file_) != 0) {
    Failed();
  }
}

}  // namespace kx
