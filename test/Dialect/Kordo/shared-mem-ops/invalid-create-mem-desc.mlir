// RUN: kordo-opt %s -split-input-file -verify-diagnostics

// The property dictionary accepts no key.
func.func @property_key(%m: memref<16x16xf16, 3>) {
  // expected-error@+1 {{invalid properties {a = 1 : i64} for op kordo.create_mem_desc: unknown key '"a"' when parsing properties dictionary}}
  %0 = kordo.create_mem_desc %m <{a = 1}> : memref<16x16xf16, 3> -> !kordo.mem_desc<16x16xf16>
  return
}

// -----

func.func @properties_not_a_dictionary(%m: memref<16x16xf16, 3>) {
  // expected-error@+1 {{invalid properties [1] for op kordo.create_mem_desc: expected DictionaryAttr to set properties}}
  %0 = kordo.create_mem_desc %m <[1]> : memref<16x16xf16, 3> -> !kordo.mem_desc<16x16xf16>
  return
}

// -----

// The framework's trait checks come first.
func.func @two_operands(%m: memref<16x16xf16, 3>) {
  // expected-error@+1 {{'kordo.create_mem_desc' op requires a single operand}}
  %0 = "kordo.create_mem_desc"(%m, %m) : (memref<16x16xf16, 3>, memref<16x16xf16, 3>) -> !kordo.mem_desc<16x16xf16>
  return
}

// -----

// The source is checked before the result: only its message is reported.
func.func @source_and_result_wrong(%m: memref<4x4x4xf16, 3>) {
  // expected-error@+1 {{'kordo.create_mem_desc' op operand #0 must be reside in share memory and statically 1d shaped memref of 1-bit signless integer or 4-bit signless integer or 8-bit signless integer or 16-bit signless integer or 32-bit signless integer or 64-bit signless integer or 1-bit signed integer or 8-bit signed integer or 16-bit signed integer or 32-bit signed integer or 64-bit signed integer or 1-bit unsigned integer or 8-bit unsigned integer or 16-bit unsigned integer or 32-bit unsigned integer or 64-bit unsigned integer or f4E2M1FN type or f8E4M3FN type or f8E5M2 type or f8E8M0FNU type or 16-bit float or 32-bit float or 64-bit float or bfloat16 type or tf32 type values  or reside in share memory and statically 2d shaped memref of 1-bit signless integer or 4-bit signless integer or 8-bit signless integer or 16-bit signless integer or 32-bit signless integer or 64-bit signless integer or 1-bit signed integer or 8-bit signed integer or 16-bit signed integer or 32-bit signed integer or 64-bit signed integer or 1-bit unsigned integer or 8-bit unsigned integer or 16-bit unsigned integer or 32-bit unsigned integer or 64-bit unsigned integer or f4E2M1FN type or f8E4M3FN type or f8E5M2 type or f8E8M0FNU type or 16-bit float or 32-bit float or 64-bit float or bfloat16 type or tf32 type values , but got 'memref<4x4x4xf16, 3>'}}
  %0 = kordo.create_mem_desc %m : memref<4x4x4xf16, 3> -> tensor<16xf16>
  return
}

// -----

func.func @result_not_mem_desc(%m: memref<16xf16, 3>) {
  // expected-error@+1 {{'kordo.create_mem_desc' op result #0 must be MemDesc describing the data in SLM, but got 'tensor<16xf16>'}}
  %0 = kordo.create_mem_desc %m : memref<16xf16, 3> -> tensor<16xf16>
  return
}

// -----

func.func @bits_differ(%m: memref<16x16xf16, 3>) {
  // expected-error@+1 {{'kordo.create_mem_desc' op failed to verify that all of {source, mem_desc} have same size in bits}}
  %0 = kordo.create_mem_desc %m : memref<16x16xf16, 3> -> !kordo.mem_desc<16x16xf32>
  return
}

// -----

// A descriptor element without a bit width has no size to compare.
func.func @index_elements(%m: memref<16x16xf16, 3>) {
  // expected-error@+1 {{'kordo.create_mem_desc' op failed to verify that all of {source, mem_desc} have same size in bits}}
  %0 = kordo.create_mem_desc %m : memref<16x16xf16, 3> -> !kordo.mem_desc<64xindex>
  return
}

// -----

// The element count of the descriptor does not fit in 64 bits.
func.func @element_count_overflows(%m: memref<16x16xf16, 3>) {
  // expected-error@+1 {{'kordo.create_mem_desc' op failed to verify that all of {source, mem_desc} have same size in bits}}
  %0 = kordo.create_mem_desc %m : memref<16x16xf16, 3> -> !kordo.mem_desc<4294967296x4294967296x4096xi8>
  return
}
