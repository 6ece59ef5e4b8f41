// RUN: kordo-opt %s -split-input-file -verify-diagnostics

// expected-error@+1 {{unknown attribute `foo` in dialect `kordo`}}
func.func @a() attributes {t.a = #kordo.foo<1>} { return }

// -----

// The mnemonic match is case-sensitive.
// expected-error@+1 {{unknown attribute `Layout` in dialect `kordo`}}
func.func @a() attributes {t.a = #kordo.Layout<>} { return }

// -----

// expected-error@+1 {{unknown  type `foo` in dialect `kordo`}}
func.func @a(%x: !kordo.foo) { return }

// -----

// expected-error@+2 {{expected ::mlir::kordo::CachePolicy to be one of: cached, uncached, streaming, read_invalidate, write_back, write_through}}
// expected-error@+1 {{failed to parse Kordo_CacheHintAttr parameter 'value' which is to be a `::mlir::kordo::CachePolicy`}}
func.func @a() attributes {t.a = #kordo.cache_hint<Cached>} { return }

// -----

// expected-error@+1 {{expected '<'}}
func.func @a() attributes {t.a = #kordo.cache_hint} { return }

// -----

// expected-error@+1 {{expected '>'}}
func.func @a() attributes {t.a = #kordo.cache_hint<cached cached>} { return }

// -----

// expected-error@+2 {{expected ::mlir::kordo::MemorySpace to be one of: global, slm}}
// expected-error@+1 {{failed to parse Kordo_MemorySpaceAttr parameter 'value' which is to be a `::mlir::kordo::MemorySpace`}}
func.func @a() attributes {t.a = #kordo<memory_space shared>} { return }

// -----

// expected-error@+2 {{expected ::mlir::kordo::FenceScope to be one of: workgroup, gpu}}
// expected-error@+1 {{failed to parse Kordo_FenceScopeAttr parameter 'value' which is to be a `::mlir::kordo::FenceScope`}}
func.func @a() attributes {t.a = #kordo<fence_scope device>} { return }

// -----

// expected-error@+2 {{expected valid keyword or string}}
// expected-error@+1 {{failed to parse Kordo_CacheHintAttr parameter 'value' which is to be a `::mlir::kordo::CachePolicy`}}
func.func @a() attributes {t.a = #kordo.cache_hint<1>} { return }

// -----

// Text after a complete body is rejected, not dropped.
// expected-error@+1 {{unexpected text after the attribute #kordo<memory_space slm>}}
func.func @a() attributes {t.a = #kordo<memory_space slm junk>} { return }

// -----

// expected-error@+1 {{unexpected text after the attribute #kordo<fence_scope gpu>}}
func.func @a() attributes {t.a = #kordo<fence_scope gpu, gpu>} { return }
