//===- KordoOpBase.td - shared op pieces -------------------*- tablegen -*-===//
//
// What the operation families share: the framework interfaces they use and
// the members behind the lenient property dictionary and the anchor layout,
// written once and spliced into each operation's class with !strconcat (the
// paste operator `#` takes a name on its right as a literal string).
//
//===----------------------------------------------------------------------===//
#ifndef KORDO_OPBASE_TD
#define KORDO_OPBASE_TD

include "Kordo/IR/KordoTypes.td"
include "Kordo/IR/KordoConstraints.td"
include "mlir/Interfaces/SideEffectInterfaces.td"
include "mlir/Interfaces/ViewLikeInterface.td"
include "mlir/IR/BuiltinAttributes.td"

// The lenient property dictionary `<{...}>`: read as a dictionary handed to
// an operation state is (keys that name no property are dropped), and printed
// without building the dictionary attribute. The framework's strict
// `prop-dict` parser is hidden by these members. The definitions call the
// helpers of lib/Kordo/IR/KordoOpsCommon.h.
defvar Kordo_LenientPropertiesDecl = [{
    /// Reads the property dictionary leniently; hides the framework's strict
    /// `prop-dict` parser from the generated parser.
    static ::mlir::ParseResult parseProperties(::mlir::OpAsmParser &parser,
                                               ::mlir::OperationState &result);
    /// Prints it without building a dictionary attribute.
    static void printProperties(::mlir::MLIRContext *ctx,
                                ::mlir::OpAsmPrinter &p,
                                const Properties &prop,
                                ::mlir::ArrayRef<::llvm::StringRef> elidedProps);
}];

// The anchor layout of an operation that keeps it in the property `member`.
class Kordo_AnchorDef<string member> {
  string body = !subst("MEMBER", member, [{
    ::mlir::kordo::DistributeLayoutAttr $cppClass::getAnchorLayout() {
      return getProperties().MEMBER;
    }

    void $cppClass::setAnchorLayout(::mlir::kordo::DistributeLayoutAttr layout) {
      getProperties().MEMBER = layout;
    }
  }]);
}

// The usual case: the anchor is `layout`.
defvar Kordo_LayoutAnchorDef = Kordo_AnchorDef<"layout">.body;

#endif // KORDO_OPBASE_TD
