// Paths into the JSON tree and the edits made at them: validation, reading, replacing, pruning.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/Json.h"

namespace ringcraft::cloud {

constexpr size_t kMaxPathSegments = 16;
constexpr size_t kMaxSegmentLength = 128;
constexpr int kMaxValueDepth = 64;

// 1 to 128 characters from [A-Za-z0-9_-].
bool ValidSegment(std::string_view segment);
// "a/b/c" into its segments; nothing when a segment is invalid (".", "..", empty, other characters) or there
// are more than 16 of them.
std::optional<std::vector<std::string>> SplitPath(std::string_view path);

enum class BodyError { None, Malformed, TooDeep, NulCharacter };

// Parses a request body. Nesting is bounded so that writing and reading the value back cannot run out of
// stack, and NUL characters are refused because PostgreSQL's JSONB cannot hold them.
BodyError ParseBody(const std::string& text, Json& out);
// The same checks as ParseBody without building the value (a whole saved game is stored as it came);
// *isNull tells whether the body is the literal null, and `members`, when given, receives what SplitMembers
// would answer for an accepted body (found in the same pass).
BodyError CheckBody(const std::string& text, bool* isNull,
                    std::vector<std::pair<std::string, std::string_view>>* members = nullptr);

// The members of a JSON object text that CheckBody accepted, in order, each key decoded with its value's
// text; a later duplicate key replaces an earlier one as the parser does. Empty for anything but an object.
std::vector<std::pair<std::string, std::string_view>> SplitMembers(std::string_view text);

// The value at `path` below `doc` (a missing step or a null is nothing).
const Json* FindAt(const Json& doc, const std::vector<std::string>& path, size_t from = 0);

// Replaces the value at `path` below `doc`, making the objects on the way; a null value removes the node and
// then every object left empty above it. False when a step is an index outside an array.
bool SetAt(Json& doc, const std::vector<std::string>& path, size_t from, Json value);

}  // namespace ringcraft::cloud
