#include "url_corpus.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>

namespace urldiff {
namespace {

using nlohmann::json;

std::vector<std::size_t> code_point_starts(const std::string& text) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xc0) != 0x80) starts.push_back(i);
  }
  return starts;
}

std::string fill_template(std::string text, const std::string& fill) {
  for (auto at = text.find("{}"); at != std::string::npos; at = text.find("{}", at + fill.size())) {
    text.replace(at, 2, fill);
  }
  return text;
}

EngineOnly engine_only(const json& group) {
  const std::string kind = group.value("engine_only", "");
  if (kind == "idna") return EngineOnly::Idna;
  if (kind == "refused_scheme") return EngineOnly::RefusedScheme;
  if (!kind.empty()) throw std::runtime_error("unknown engine_only kind " + kind);
  return EngineOnly::None;
}

class CorpusBuilder {
 public:
  void add(const std::string& input, const std::string& group, EngineOnly kind) {
    if (seen_.insert(input).second) cases_.push_back({input, group, kind});
  }
  std::vector<CorpusCase> take() { return std::move(cases_); }

 private:
  std::set<std::string> seen_;
  std::vector<CorpusCase> cases_;
};

}  // namespace

std::vector<std::string> mutations(const std::string& seed,
                                   const std::vector<std::string>& alphabet) {
  std::vector<std::string> out;
  auto starts = code_point_starts(seed);
  starts.push_back(seed.size());
  for (std::size_t i = 0; i < starts.size(); ++i) {
    for (const auto& piece : alphabet) {
      out.push_back(seed.substr(0, starts[i]) + piece + seed.substr(starts[i]));
      if (i + 1 < starts.size()) {
        out.push_back(seed.substr(0, starts[i]) + piece + seed.substr(starts[i + 1]));
      }
    }
  }
  return out;
}

std::vector<CorpusCase> load_corpus(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  std::stringstream text;
  text << file.rdbuf();
  const json corpus = json::parse(text.str());

  CorpusBuilder builder;
  for (const auto& group : corpus.at("classes")) {
    const auto name = group.at("name").get<std::string>();
    for (const auto& input : group.at("cases")) {
      builder.add(input.get<std::string>(), name, engine_only(group));
    }
  }

  const json& sweep = corpus.at("character_sweep");
  std::vector<std::string> fills;
  for (int c = 0; c < 0x80; ++c) fills.emplace_back(1, static_cast<char>(c));
  for (const auto& extra : sweep.at("more_fill")) fills.push_back(extra.get<std::string>());
  for (const auto& pattern : sweep.at("templates")) {
    const auto name = pattern.get<std::string>();
    for (const auto& fill : fills) builder.add(fill_template(name, fill), name, engine_only(sweep));
  }

  const json& mutation = corpus.at("mutations");
  const auto alphabet = mutation.at("alphabet").get<std::vector<std::string>>();
  for (const auto& seed : mutation.at("seeds")) {
    const auto name = seed.get<std::string>();
    builder.add(name, name, engine_only(mutation));
    for (const auto& input : mutations(name, alphabet)) {
      builder.add(input, "mutation of " + name, engine_only(mutation));
    }
  }
  return builder.take();
}

}  // namespace urldiff
