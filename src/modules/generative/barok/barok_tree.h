// The lock over the current flash tree: renders draw it shared, the builder takes it alone to make its
// spare buffer the current one.
#pragma once

#include <shared_mutex>

namespace tv {

extern std::shared_mutex BAROK_TREE_LOCK;

} // namespace tv
