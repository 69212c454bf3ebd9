#pragma once
// The store's type column: what a row's value is, the value's index in StoreValue.
namespace engine {

enum StoredType { kInt = 0, kFloat = 1, kString = 2 };

}  // namespace engine
