//===- KordoLayout.h - distribution layout support --------------*- C++ -*-===//
//
// Declarations that the generated layout interface needs before its own
// definition: the shared bodies of its distribution queries.
//
//===----------------------------------------------------------------------===//
#ifndef KORDO_IR_KORDOLAYOUT_H
#define KORDO_IR_KORDOLAYOUT_H

#include "mlir/IR/Builders.h"
#include "mlir/Support/LLVM.h"
#include "llvm/ADT/ArrayRef.h"
#include "llvm/ADT/SmallVector.h"

#include <cstdint>

namespace mlir::kordo {
class DistributeLayoutAttr;

/// How many slices one chain of parents may hold. Real layouts nest a
/// handful; the limit keeps the textual parse, which recurses once per level
/// (so does the printer), far from the end of the stack, also in a
/// sanitizer build, whose frames are larger.
inline constexpr int64_t kMaxSliceDepth = 256;

/// The level that a layout comparison looks at.
enum class LayoutKind : uint32_t { Lane = 0, InstData = 1, Subgroup = 2 };

/// Turns `permutation` of a slice's dims into one of its parent's dims: the
/// sliced parent dims stay in place and the kept ones move as `permutation`
/// moves the slice's dims.
SmallVector<int64_t, 6> getPermForParentLayout(ArrayRef<int64_t> sliceDims,
                                               ArrayRef<int64_t> permutation);

namespace detail {
/// The storage of SliceAttr, defined by the dialect's sources.
struct SliceAttrStorage;

/// The shape that one unit of the layout's current level holds of `shape`.
FailureOr<SmallVector<int64_t>>
computeDistributedShapeImpl(DistributeLayoutAttr layout,
                            ArrayRef<int64_t> shape);
/// Whether `shape` divides evenly at every level of the layout, through the
/// interface's queries. The dialect's own layouts answer with a faster copy
/// of these steps; this one stays as the interface's default for other
/// implementers and as the reference that copy is tested against.
bool isDistributableImpl(DistributeLayoutAttr layout, ArrayRef<int64_t> shape);
} // namespace detail
} // namespace mlir::kordo

#endif // KORDO_IR_KORDOLAYOUT_H
