#pragma once

#include <string>
#include <vector>

namespace urldiff {

// The one kind of URL a group admits as "refused here, read by the engine".
enum class EngineOnly {
  None,
  Idna,           // hosts that need IDNA
  RefusedScheme,  // file: and filesystem:
};

struct CorpusCase {
  std::string input;
  std::string group;  // the class, template or seed it comes from
  EngineOnly engine_only = EngineOnly::None;
};

// The corpus file's hand-picked classes, its character sweep (every
// template with "{}" filled by each ASCII character and a few others) and
// the mutations of its seeds, without repeats.
std::vector<CorpusCase> load_corpus(const std::string& path);

// `seed` with each piece of `alphabet` inserted before every character, at
// the end, and in place of every character. Positions are code points, so
// every result is valid UTF-8.
std::vector<std::string> mutations(const std::string& seed,
                                   const std::vector<std::string>& alphabet);

}  // namespace urldiff
