// One routine as Python calls it, `kx.text_box(con, top=7, ...)`, and the same routine with
// its options as a program for the frame iterator and the live views.
#pragma once

#include <pybind11/stl.h>

#include <string>

#include "binding.h"
#include "fields.h"

namespace kx::python {

// The help of every routine's `unmapped` field.
inline constexpr const char* kUnmapped =
    "Unmapped: a character code page 437 lacks, refused or '?'";

// A field that may also be given by position, after the console: the routine's text.
template <class Options, class T>
struct Lead {
  Field<Options, T> field;
};

template <class Options, class T>
Lead<Options, T> L(const char* name, T Options::*member, const char* doc) {
  return {{name, member, doc}};
}

// Defines the routine and its program; Args are the pybind11 arguments after the console,
// in the order of the fields.
template <class Options, class Build, class... T, class... Args>
void DefRoutineWith(py::module_& m, const char* name, void (*run)(Console&, const Options&),
                    const std::string& doc, Build build, Args&&... args) {
  m.def(
      name,
      [run, build](PyConsole& console, T... values) {
        Console& con = console.Free();
        const Options options = build(std::move(values)...);
        const Running running(console);
        py::gil_scoped_release unlocked;
        run(con, options);
      },
      Keep(doc), py::arg("con"), args...);
  m.def(
      Keep(std::string("_program_") + name),
      [run, build, name = std::string(name)](T... values) {
        const Options options = build(std::move(values)...);
        return Program{.name = name,
                       .body = [run, options](Console& con, const RunContext&) { run(con, options); }};
      },
      Keep(std::string("The program of ") + name + ", for frames(), play() and record()."),
      args...);
}

template <class Options, class... T>
void DefRoutine(py::module_& m, const char* name, void (*run)(Console&, const Options&),
                const char* summary, const Field<Options, T>&... fields) {
  DefRoutineWith<Options, Builder<Options, T...>, T...>(
      m, name, run, std::string(summary) + "\n\nKeyword arguments:" + FieldsDoc(fields...),
      BuilderOf(fields...), py::kw_only(), Keyword(fields)...);
}

// The same with the lead field given by position too: kx.center_print(con, "Hello", row=12).
template <class Options, class P, class... T>
void DefRoutine(py::module_& m, const char* name, void (*run)(Console&, const Options&),
                const char* summary, const Lead<Options, P>& lead,
                const Field<Options, T>&... fields) {
  DefRoutineWith<Options, Builder<Options, P, T...>, P, T...>(
      m, name, run,
      std::string(summary) + "\n\nArguments:" + FieldsDoc(lead.field, fields...),
      BuilderOf(lead.field, fields...), Keyword(lead.field), py::kw_only(), Keyword(fields)...);
}

}  // namespace kx::python
