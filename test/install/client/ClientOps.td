// A client dialect whose operation takes a kordo named barrier: it needs the
// installed kordo TableGen files and nothing else from the kordo tree.
include "Kordo/IR/KordoOps.td"

def Client_Dialect : Dialect {
  let name = "client";
  let cppNamespace = "::client";
}

def Client_WaitOp : Op<Client_Dialect, "wait"> {
  let arguments = (ins Kordo_Nbarrier:$barrier);
  let assemblyFormat = "$barrier attr-dict";
}
