#!/usr/bin/python3
"""Writes webview2_unimplemented.h: for each interface named on the command
line, a class `Unimplemented<Interface>` that implements every method of the
interface and of the interfaces it extends with E_NOTIMPL, and a static
`answers_for(iid)` that tells whether `iid` is one of them (read by the
shell's ComObject, src/platform/win32/com_object_win32.h).

The stand-in's objects derive from these and override what they do, so the
long method lists of WebView2.h are read from the restored header, never
written by hand, and a misspelled override does not compile.

Usage: make_unimplemented.py <WebView2.h> <output header> <Interface>...
"""
import pathlib
import re
import sys

# The C++ declaration of one interface in the MIDL output: its identifier
# line, its name, its base and its body up to the closing brace.
INTERFACE = re.compile(
    r'MIDL_INTERFACE\("[0-9a-fA-F-]+"\)\s*\n\s*(\w+)\s*:\s*public\s+(\w+)\s*\{(.*?)\n\s*\};',
    re.S)
METHOD = re.compile(r'virtual\s+(?:/\*.*?\*/\s*)?HRESULT\s+STDMETHODCALLTYPE\s+(\w+)\s*\((.*?)\)\s*=\s*0;',
                    re.S)
COMMENT = re.compile(r'/\*.*?\*/', re.S)


def parameters_without_names(text):
    """`Type *name, Type2 other` becomes `Type *, Type2`: unused names would warn."""
    text = COMMENT.sub('', text).strip()
    if text in ('', 'void'):
        return ''
    kept = []
    for parameter in text.split(','):
        kept.append(re.sub(r'\s*\b\w+\s*$', '', parameter.strip()))
    return ', '.join(kept)


def read_interfaces(header_text):
    interfaces = {}
    for match in INTERFACE.finditer(header_text):
        name, base, body = match.groups()
        methods = [(m.group(1), parameters_without_names(m.group(2)))
                   for m in METHOD.finditer(body)]
        interfaces[name] = (base, methods)
    return interfaces


def chain_of(name, interfaces):
    """`name` and the interfaces it extends, nearest first, up to IUnknown."""
    chain = []
    while name != 'IUnknown':
        if name not in interfaces:
            sys.exit(f"make_unimplemented: {name} is not an interface of WebView2.h")
        chain.append(name)
        name = interfaces[name][0]
    return chain


def unimplemented_class(name, interfaces):
    chain = chain_of(name, interfaces)
    lines = [f"// {name}: every method of {' < '.join(chain)} answers E_NOTIMPL.",
             "template <>",
             f"class Unimplemented<{name}> : public {name} {{",
             " public:",
             "  static bool answers_for(REFIID id) {",
             f"    return IsEqualIID(id, __uuidof({chain[0]}))"]
    lines += [f"        || IsEqualIID(id, __uuidof({link}))" for link in chain[1:]]
    lines[-1] += ";"
    lines.append("  }")
    for link in reversed(chain):
        for method, parameters in interfaces[link][1]:
            lines.append(f"  HRESULT STDMETHODCALLTYPE {method}({parameters}) override "
                         "{ return E_NOTIMPL; }")
    lines += [" protected:", "  virtual ~Unimplemented() = default;", "};", ""]
    return "\n".join(lines)


def main():
    header, output, names = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), sys.argv[3:]
    interfaces = read_interfaces(header.read_text(encoding="utf-8"))
    text = [f"// Generated from {header.name} by make_unimplemented.py: do not edit.",
            "#pragma once", "",
            "// COM interfaces have no virtual destructor: their objects go by Release.",
            "#pragma GCC diagnostic push",
            "#pragma GCC diagnostic ignored \"-Wnon-virtual-dtor\"", "",
            "namespace ardesia::stand_in {", "",
            "template <typename Interface>", "class Unimplemented;", ""]
    text += [unimplemented_class(name, interfaces) for name in names]
    text += ["}  // namespace ardesia::stand_in", "", "#pragma GCC diagnostic pop", ""]
    output.parent.mkdir(parents=True, exist_ok=True)
    output.write_text("\n".join(text), encoding="utf-8")


if __name__ == "__main__":
    main()
