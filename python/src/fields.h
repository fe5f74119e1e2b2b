// Options structs as keyword arguments: each field a keyword with the C++ default, so that
// Python's signature (and help()) shows the same defaults the C++ face has, and one list
// of fields serves both the call and the frame iterator's program.
#pragma once

#include <pybind11/pybind11.h>

#include <string>
#include <tuple>
#include <utility>

namespace kx::python {

namespace py = pybind11;

// One field of an options struct: its keyword and what it means, for the docstring.
template <class Options, class T>
struct Field {
  const char* name;
  T Options::*member;
  const char* doc;
};

template <class Options, class T>
Field<Options, T> F(const char* name, T Options::*member, const char* doc) {
  return {name, member, doc};
}

// "Keyword arguments:" and one line for each field, with its meaning.
template <class Options, class... T>
std::string FieldsDoc(const Field<Options, T>&... fields) {
  std::string doc;
  ((doc += std::string("\n    ") + fields.name + ": " + fields.doc), ...);
  return doc;
}

// The pybind11 keyword argument of a field, defaulting to the field's C++ default.
template <class Options, class T>
py::arg_v Keyword(const Field<Options, T>& field) {
  static const Options defaults{};
  return py::arg(field.name) = defaults.*(field.member);
}

// Builds the struct from the values in field order.
template <class Options, class... T>
struct Builder {
  std::tuple<T Options::*...> members;
  Options operator()(T... values) const {
    Options options{};
    std::apply([&](auto... member) { ((options.*member = std::move(values)), ...); }, members);
    return options;
  }
};

template <class Options, class... T>
Builder<Options, T...> BuilderOf(const Field<Options, T>&... fields) {
  return {std::make_tuple(fields.member...)};
}

}  // namespace kx::python
