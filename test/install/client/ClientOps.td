// A client dialect whose operation takes a kordo named barrier: it needs the
// installed kordo TableGen files and nothing else from the kordo tree. The
// whole of the dialect's ODS is included, so that a TableGen file missing
// from the installation shows here.
include "Kordo/IR/KordoInterfaces.td"
include "Kordo/IR/KordoOps.td"

def Client_Dialect : Dialect {
  let name = "client";
  let cppNamespace = "::client";
  // Its operation reads a kordo type: loading the dialect loads kordo, which
  // the type's parser needs.
  let dependentDialects = ["::mlir::kordo::KordoDialect"];
}

def Client_WaitOp : Op<Client_Dialect, "wait"> {
  let summary = "waits on a named barrier";
  let arguments = (ins Kordo_Nbarrier:$barrier);
  let assemblyFormat = "$barrier attr-dict `:` type($barrier)";
}
