// What a later launch sends the running instance: the JSON of one frame.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "shell/qt/single_instance_qt.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray json(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const auto launch = ardesia::qt::decode_launch(json);
  if (!launch) return 0;
  // What is taken is handed on unchanged: written again, it reads the same.
  const auto again = ardesia::qt::decode_launch(ardesia::qt::encode_launch(*launch).mid(4));
  if (!again || again->arguments != launch->arguments ||
      again->working_dir != launch->working_dir) {
    __builtin_trap();
  }
  return 0;
}
