//===- TavoDialect.td - minimal address-space dialect ------*- tablegen -*-===//
// A small stand-in for the platform's address-space attribute: just enough to
// spell a memref memory space as `#tavo.addr_space<3>` and read it back.
#ifndef TAVO_DIALECT_TD
#define TAVO_DIALECT_TD

include "mlir/IR/OpBase.td"
include "mlir/IR/AttrTypeBase.td"

def Tavo_Dialect : Dialect {
  let name = "tavo";
  let cppNamespace = "::mlir::tavo";
  let summary = "Address-space attribute of the platform";
  let useDefaultAttributePrinterParser = 1;
}

def Tavo_AddrSpaceAttr : AttrDef<Tavo_Dialect, "AddrSpace"> {
  let mnemonic = "addr_space";
  let summary = "An integer address space";
  let parameters = (ins "unsigned":$value);
  let assemblyFormat = "`<` $value `>`";
}

#endif // TAVO_DIALECT_TD
