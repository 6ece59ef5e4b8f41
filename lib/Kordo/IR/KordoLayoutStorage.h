//===- KordoLayoutStorage.h - storage of slices -----------------*- C++ -*-===//
//
// A slice keeps, beside its two parameters, what its queries read: the layout
// at the end of its chain of parents, the root dims that the whole chain
// removes and the length of the chain. They are derived once, when the slice
// is uniqued, from those of its parent (which is uniqued before it), so that a
// query of a slice costs what it costs on a layout however deep the chain is,
// and builds no attribute.
//
// Included by the dialect's sources only, before the generated attribute
// definitions, which use it as the storage of SliceAttr.
//
//===----------------------------------------------------------------------===//
#ifndef KORDO_LIB_KORDOLAYOUTSTORAGE_H
#define KORDO_LIB_KORDOLAYOUTSTORAGE_H

#include "Kordo/IR/KordoAttrs.h"

#include "mlir/IR/AttributeSupport.h"
#include "llvm/ADT/Hashing.h"

#include <tuple>

namespace mlir::kordo::detail {

struct SliceAttrStorage : public AttributeStorage {
  /// The uniquing key is the two parameters only, compared by identity.
  using KeyTy = std::tuple<DistributeLayoutAttr, DenseI64ArrayAttr>;

  SliceAttrStorage(DistributeLayoutAttr parent, DenseI64ArrayAttr dims,
                   LayoutAttr root, ArrayRef<int64_t> removed, int64_t depth)
      : parent(parent), dims(dims), root(root), removed(removed), depth(depth) {
  }

  KeyTy getAsKey() const { return KeyTy(parent, dims); }

  bool operator==(const KeyTy &key) const {
    return parent == std::get<0>(key) && dims == std::get<1>(key);
  }

  static llvm::hash_code hashKey(const KeyTy &key) {
    return llvm::hash_combine(std::get<0>(key), std::get<1>(key));
  }

  static SliceAttrStorage *construct(AttributeStorageAllocator &allocator,
                                     KeyTy &&key);

  DistributeLayoutAttr parent;
  DenseI64ArrayAttr dims;
  /// The LayoutAttr at the end of the chain of parents; null when the chain
  /// ends in anything else (only an unverified C++ builder makes one).
  LayoutAttr root;
  /// The root dims that the chain removes, ascending and without repeats:
  /// the dims of the flattened slice.
  ArrayRef<int64_t> removed;
  /// The number of slices in the chain, this one included.
  int64_t depth;
};

} // namespace mlir::kordo::detail

#endif // KORDO_LIB_KORDOLAYOUTSTORAGE_H
