//===- KordoEnums.td - Kordo enumerations ------------------*- tablegen -*-===//
#ifndef KORDO_ENUMS_TD
#define KORDO_ENUMS_TD

include "mlir/IR/EnumAttr.td"

def Kordo_MemorySpaceGlobal : I32EnumAttrCase<"Global", 0, "global">;
def Kordo_MemorySpaceSLM : I32EnumAttrCase<"SLM", 3, "slm">;
def Kordo_MemorySpace : I32EnumAttr<"MemorySpace",
    "The address space of the memory the tensor descriptor is created for",
    [Kordo_MemorySpaceGlobal, Kordo_MemorySpaceSLM]> {
  let genSpecializedAttr = 0;
  let cppNamespace = "::mlir::kordo";
}

def Kordo_CachePolicyCached : I32EnumAttrCase<"CACHED", 0, "cached">;
def Kordo_CachePolicyUncached : I32EnumAttrCase<"UNCACHED", 1, "uncached">;
def Kordo_CachePolicyStreaming : I32EnumAttrCase<"STREAMING", 2, "streaming">;
def Kordo_CachePolicyInvalid : I32EnumAttrCase<"READ_INVALIDATE", 3, "read_invalidate">;
def Kordo_CachePolicyWriteBack : I32EnumAttrCase<"WRITE_BACK", 4, "write_back">;
def Kordo_CachePolicyWriteThrough : I32EnumAttrCase<"WRITE_THROUGH", 5, "write_through">;
def Kordo_CachePolicyEnums : I32EnumAttr<"CachePolicy", "Cache policy",
    [Kordo_CachePolicyCached, Kordo_CachePolicyUncached,
     Kordo_CachePolicyStreaming, Kordo_CachePolicyInvalid,
     Kordo_CachePolicyWriteBack, Kordo_CachePolicyWriteThrough]> {
  let genSpecializedAttr = 0;
  let cppNamespace = "::mlir::kordo";
}

def Kordo_FenceScopeWorkgroup : I32EnumAttrCase<"Workgroup", 0, "workgroup">;
def Kordo_FenceScopeGPU : I32EnumAttrCase<"GPU", 1, "gpu">;
def Kordo_FenceScope : I32EnumAttr<"FenceScope",
    "The enumeration for the scope of fence operation.",
    [Kordo_FenceScopeWorkgroup, Kordo_FenceScopeGPU]> {
  let genSpecializedAttr = 0;
  let cppNamespace = "::mlir::kordo";
}

#endif // KORDO_ENUMS_TD
