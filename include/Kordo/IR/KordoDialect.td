//===- KordoDialect.td - Kordo dialect definition ----------*- tablegen -*-===//
#ifndef KORDO_DIALECT_TD
#define KORDO_DIALECT_TD

include "mlir/IR/OpBase.td"
include "mlir/IR/AttrTypeBase.td"

def Kordo_Dialect : Dialect {
  let name = "kordo";
  let cppNamespace = "::mlir::kordo";
  let summary = "Memory, matrix-multiply and synchronization instructions of a GPU family";
  let description = [{
    Block tensor descriptors and their loads, stores and prefetches; per-lane
    gathers, scatters and atomics; shared-local-memory matrices; dpas; layout
    conversion; named barriers and fences; and the layout attributes that say
    how a tile is divided over subgroups and lanes.

    Each attribute, type and operation below shows the syntax that the
    parser reads and complete examples; the dialect's two interfaces,
    `DistributeLayoutAttr` and `AnchorLayoutInterface`, are described in
    KordoInterfaces.md beside this page.

    The operations' syntax uses the framework's directives (`attr-dict`,
    `prop-dict`, `type(...)`, `functional-type(...)`, `ref(...)`) and these
    of the dialect:

    - `custom<OffsetList>($offsets, $const_offsets)`: the offsets in
      brackets, `[0, %i]`, each an integer or an `index` value; the list is
      kept in `const_offsets`, with the dynamic sentinel where a value
      stands, and the values in `offsets`. `custom<DynamicIndexList>` reads
      the sizes and strides of `kordo.create_nd_tdesc` the same way.
    - `custom<AnyType>(type($x))`: a type, read as any type, so that the
      verifier reports a wrong one with the operand's or result's
      constraint.
    - `custom<OperandTypes>(...)`: the operands' types in order, separated
      by commas, as `type(operands)` reads them: the value's (of
      `kordo.store_matrix`), the descriptor's, then one per `index` value
      among the offsets.
    - `custom<OperandCount>(...)`: reads nothing; it checks that as many
      types were read as there are operands, with the framework's message.
    - `custom<AccumulatorType>(ref($acc), type($acc))`: `,` and the
      accumulator's type, written when there is an accumulator; a type
      written without one is read and dropped.
    - `custom<SameTypeAs>(ref(type($source)), type($result))`: reads
      nothing; the result's type is the source's.

    `prop-dict` is the property dictionary `<{...}>`. `kordo.load_nd`,
    `kordo.store_nd`, `kordo.prefetch_nd`, `kordo.load`, `kordo.store` and
    `kordo.prefetch` drop a key in it that names no property, without a
    message; the other operations with a `prop-dict` reject it.
  }];
  let dependentDialects = ["arith::ArithDialect"];
  // Hand-written: the parsers reject text left after a bracketed body, and
  // the two enumeration attributes print a bare keyword, with the blank
  // between it and the mnemonic written by the dialect.
  let useDefaultTypePrinterParser = 0;
  let useDefaultAttributePrinterParser = 0;
  let extraClassDeclaration = [{
    ::mlir::Type parseType(::mlir::DialectAsmParser &parser) const override;
    void printType(::mlir::Type type,
                   ::mlir::DialectAsmPrinter &printer) const override;
    ::mlir::Attribute parseAttribute(::mlir::DialectAsmParser &parser,
                                     ::mlir::Type type) const override;
    void printAttribute(::mlir::Attribute attr,
                        ::mlir::DialectAsmPrinter &printer) const override;

    /// Whether `memrefTy` lives in shared local memory.
    static bool isSharedMemory(const MemRefType &memrefTy);

    /// The encoding of a descriptor type written without one (a
    /// BlockTensorDescAttr with every parameter at its default). Built once
    /// with the dialect: every such type would otherwise build it again.
    ::mlir::Attribute getDefaultEncoding() const { return defaultEncoding; }

  private:
    ::mlir::Attribute defaultEncoding;

  public:

    /// The entries of `values` whose positions do not occur in `dims`, in
    /// their order. Dims outside the positions are ignored. Linear in both
    /// lists: verifiers call this on lists as long as the text makes them.
    template <typename T, typename U>
    static ::llvm::SmallVector<T> slice(::llvm::ArrayRef<T> values,
                                        ::llvm::ArrayRef<U> dims) {
      static_assert(std::is_integral_v<U>, "dims are positions");
      ::llvm::SmallBitVector removed(values.size());
      for (U dim : dims) {
        if constexpr (std::is_signed_v<U>)
          if (dim < 0)
            continue;
        if (static_cast<std::make_unsigned_t<U>>(dim) < values.size())
          removed.set(static_cast<size_t>(dim));
      }
      ::llvm::SmallVector<T> result;
      for (auto [i, v] : ::llvm::enumerate(values))
        if (!removed.test(i))
          result.push_back(v);
      return result;
    }
  }];
}

// The generic builder from operands, result types and named attributes. It
// takes the place of the generated one (a builder of the same signature
// prunes it), which converts the named attributes into properties with no
// error emitter: the generated conversion calls its emitter whenever an
// attribute has the wrong kind, so a wrong kind crashed the process instead
// of stopping it with "Property conversion failed.".
def Kordo_GenericBuilder : OpBuilder<(ins "::mlir::TypeRange":$resultTypes,
    "::mlir::ValueRange":$operands,
    CArg<"::llvm::ArrayRef<::mlir::NamedAttribute>", "{}">:$attributes), [{
  buildGeneric<ConcreteOpType>($_state, resultTypes, operands, attributes);
}]>;

// An operation of the dialect. Its own builders go in `customBuilders`:
// `builders` holds them after the generic builder above.
class Kordo_Op<string mnemonic, list<Trait> traits = []>
    : Op<Kordo_Dialect, mnemonic, traits> {
  list<OpBuilder> customBuilders = [];
  let builders = !listconcat([Kordo_GenericBuilder], customBuilders);
}

class Kordo_Attr<string name, string attrMnemonic, list<Trait> traits = [],
                 string baseCppClass = "::mlir::Attribute">
    : AttrDef<Kordo_Dialect, name, traits, baseCppClass> {
  let mnemonic = attrMnemonic;
}

class Kordo_Type<string name, string typeMnemonic, list<Trait> traits = [],
                 string baseCppClass = "::mlir::Type">
    : TypeDef<Kordo_Dialect, name, traits, baseCppClass> {
  let mnemonic = typeMnemonic;
}

#endif // KORDO_DIALECT_TD
