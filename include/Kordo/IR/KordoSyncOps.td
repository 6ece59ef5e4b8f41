//===- KordoSyncOps.td - barriers and the fence ------------*- tablegen -*-===//
//
// kordo.alloc_nbarrier, kordo.init_nbarrier, kordo.nbarrier_arrive,
// kordo.nbarrier_wait, kordo.fence: named barriers and the memory fence.
//
// None of them declares memory effects: the framework then assumes that they
// may touch any memory, so no pass erases them as dead or moves them.
//
//===----------------------------------------------------------------------===//
#ifndef KORDO_SYNCOPS_TD
#define KORDO_SYNCOPS_TD

include "Kordo/IR/KordoOpBase.td"

// A barrier value; the summary is the text of the operand and result checks.
def Kordo_NbarrierValue : Type<Kordo_Nbarrier.predicate,
    "!kordo.nbarrier a custom Kordo type representing a barrier.",
    Kordo_Nbarrier.cppType>;

def Kordo_AllocNbarrierOp : Kordo_Op<"alloc_nbarrier"> {
  let summary = "Reserve named barriers";
  let description = [{
    Syntax:

    ```
    operation ::= `kordo.alloc_nbarrier` $nbarrier_num attr-dict
    ```

    Reserves `nbarrier_num` named barriers for the workgroup. The number is
    written as a bare integer, without a type (it is an `i64`).

    ```mlir
    func.func @reserve() {
      kordo.alloc_nbarrier 16
      return
    }
    ```
  }];
  let arguments = (ins I64Attr:$nbarrier_num);
  // Hand-written: the generated printer builds the merged attribute
  // dictionary on every print, most of the cost of printing the operation.
  let hasCustomAssemblyFormat = 1;
}

def Kordo_InitNbarrierOp : Kordo_Op<"init_nbarrier"> {
  let summary = "Make a named barrier";
  let description = [{
    Makes a barrier value from two signless `i8` values; what they mean is
    left to the code that lowers the operation.

    ```mlir
    func.func @make(%id: i8, %count: i8) -> !kordo.nbarrier {
      %b = kordo.init_nbarrier %id, %count : i8, i8 -> !kordo.nbarrier
      return %b : !kordo.nbarrier
    }
    ```
  }];
  let arguments = (ins I8:$first_value, I8:$second_value);
  let results = (outs Kordo_NbarrierValue:$result);
  // The result type is read as any type, so that the verifier reports a
  // wrong one with its constraint.
  let assemblyFormat = [{
    $first_value `,` $second_value attr-dict `:` type($first_value) `,`
    type($second_value) `->` custom<AnyType>(type($result))
  }];
}

class Kordo_NbarrierSignalOp<string mnemonic> : Kordo_Op<mnemonic> {
  let arguments = (ins Kordo_NbarrierValue:$barrier);
  // The type is read as any type, as for kordo.init_nbarrier's result.
  let assemblyFormat = "$barrier attr-dict `:` custom<AnyType>(type($barrier))";
}

def Kordo_NbarrierArriveOp : Kordo_NbarrierSignalOp<"nbarrier_arrive"> {
  let summary = "Arrive at a named barrier";
  let description = [{
    Signals that the work item has reached `barrier`.

    ```mlir
    func.func @arrive(%b: !kordo.nbarrier) {
      kordo.nbarrier_arrive %b : !kordo.nbarrier
      return
    }
    ```
  }];
}

def Kordo_NbarrierWaitOp : Kordo_NbarrierSignalOp<"nbarrier_wait"> {
  let summary = "Wait on a named barrier";
  let description = [{
    Waits until every participant has arrived at `barrier`.

    ```mlir
    func.func @arrive_and_wait(%id: i8, %count: i8) {
      %b = kordo.init_nbarrier %id, %count : i8, i8 -> !kordo.nbarrier
      kordo.nbarrier_arrive %b : !kordo.nbarrier
      kordo.nbarrier_wait %b : !kordo.nbarrier
      return
    }
    ```
  }];
}

def Kordo_FenceOp : Kordo_Op<"fence"> {
  let summary = "Order memory accesses";
  let description = [{
    Syntax:

    ```
    operation ::= `kordo.fence` `memory_kind` `=` $memory_kind `,`
                  `fence_scope` `=` $fence_scope attr-dict
    ```

    A memory fence over `memory_kind` (`global` device memory or `slm`,
    shared local memory) within `fence_scope` (each `workgroup`, or the
    whole device, `gpu`). Each is written as its keyword, in this order; the
    attribute in full (`#kordo<memory_space slm>`, `#kordo<fence_scope gpu>`)
    is read as well, and printed as the keyword.

    ```mlir
    func.func @fences() {
      kordo.fence memory_kind = slm, fence_scope = workgroup
      kordo.fence memory_kind = global, fence_scope = gpu
      return
    }
    ```
  }];
  let arguments = (ins Kordo_MemorySpaceAttr:$memory_kind,
                       Kordo_FenceScopeAttr:$fence_scope);
  // Hand-written, as for kordo.alloc_nbarrier; the printer also prints an
  // operation that lacks a property, which the generated one cannot.
  //   `memory_kind` `=` $memory_kind `,` `fence_scope` `=` $fence_scope
  //   attr-dict
  let hasCustomAssemblyFormat = 1;
}

#endif // KORDO_SYNCOPS_TD
