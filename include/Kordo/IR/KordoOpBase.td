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

// The property dictionary `<{...}>` printed as the framework prints it, but
// without building the dictionary attribute first (it is on the printing
// path of every operation). The definition calls printPropertyEntries of
// lib/Kordo/IR/KordoOpsCommon.h.
defvar Kordo_PropertiesPrinterDecl = [{
    /// Prints the property dictionary without building it as an attribute.
    static void printProperties(::mlir::MLIRContext *ctx,
                                ::mlir::OpAsmPrinter &p,
                                const Properties &prop,
                                ::mlir::ArrayRef<::llvm::StringRef> elidedProps);
}];

defvar Kordo_PropertiesPrinterDef = [{
    void $cppClass::printProperties(
        ::mlir::MLIRContext *ctx, ::mlir::OpAsmPrinter &p,
        const Properties &prop,
        ::mlir::ArrayRef<::llvm::StringRef> elidedProps) {
      printPropertyEntries<$cppClass>(ctx, p, prop, elidedProps);
    }
}];

// The lenient property dictionary: read as a dictionary handed to an
// operation state is (keys that name no property are dropped), where the
// framework's strict `prop-dict` parser rejects them; these members hide it.
defvar Kordo_LenientPropertiesDecl = !strconcat([{
    /// Reads the property dictionary leniently.
    static ::mlir::ParseResult parseProperties(::mlir::OpAsmParser &parser,
                                               ::mlir::OperationState &result);
}], Kordo_PropertiesPrinterDecl);

// The reading of an operation whose parser sets no property itself: the
// dictionary is checked where it stands, so that a wrong entry is reported
// there, and kept for the framework to apply when it creates the operation,
// after the attribute dictionary, as it does for the generic form.
defvar Kordo_LenientParserDef = [{
    ::mlir::ParseResult $cppClass::parseProperties(
        ::mlir::OpAsmParser &parser, ::mlir::OperationState &result) {
      return parseCheckedPropertiesAttr<$cppClass>(parser, result);
    }
}];

// The offsets of an access as constants and operands, read safely from a
// list that may disagree with its operands (the verifier rejects it).
defvar Kordo_MixedOffsetsDef = [{
    ::llvm::SmallVector<::mlir::OpFoldResult> $cppClass::getMixedOffsets() {
      return getMixedValuesSafe(getConstOffsets(), getOffsets(), getContext());
    }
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
