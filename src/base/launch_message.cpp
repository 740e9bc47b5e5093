#include "base/launch_message.h"

#include <filesystem>

#include "base/json.h"
#include "base/path_text.h"

namespace ardesia {

std::string encode_launch(const Launch& launch) {
  const Json message = {{"arguments", launch.arguments}, {"working_dir", launch.working_dir}};
  const std::string json = message.dump(-1, ' ', false, Json::error_handler_t::replace);
  const auto length = static_cast<std::uint32_t>(json.size());
  std::string frame = {static_cast<char>(length >> 24), static_cast<char>(length >> 16),
                       static_cast<char>(length >> 8), static_cast<char>(length)};
  return frame + json;
}

std::size_t launch_length(std::string_view header) {
  std::size_t length = 0;
  for (std::size_t i = 0; i < 4 && i < header.size(); ++i) {
    length = (length << 8) | static_cast<unsigned char>(header[i]);
  }
  return length;
}

LaunchReading read_launch_frame(std::string_view received) {
  constexpr std::size_t kHeader = 4;
  if (received.size() < kHeader) return {kHeader - received.size(), std::nullopt};
  const std::size_t length = launch_length(received);
  if (length == 0 || length > kMaxLaunchBytes) return {};
  const std::size_t whole = kHeader + length;
  if (received.size() < whole) return {whole - received.size(), std::nullopt};
  if (received.size() > whole) return {};
  return {0, decode_launch(received.substr(kHeader))};
}

std::optional<Launch> decode_launch(std::string_view json) {
  const Json message = Json::parse(json.begin(), json.end(), nullptr, /*allow_exceptions=*/false);
  if (!message.is_object() || message.size() != 2) return std::nullopt;
  const auto arguments = message.find("arguments");
  const auto working_dir = message.find("working_dir");
  if (arguments == message.end() || !arguments->is_array() || working_dir == message.end() ||
      !working_dir->is_string()) {
    return std::nullopt;
  }
  Launch launch;
  for (const auto& argument : *arguments) {
    if (!argument.is_string()) return std::nullopt;
    launch.arguments.push_back(argument.get<std::string>());
  }
  launch.working_dir = working_dir->get<std::string>();
  return launch;
}

Launch launch_here(std::vector<std::string> arguments) {
  std::error_code error;
  return {std::move(arguments), utf8_from_path(std::filesystem::current_path(error))};
}

}  // namespace ardesia
