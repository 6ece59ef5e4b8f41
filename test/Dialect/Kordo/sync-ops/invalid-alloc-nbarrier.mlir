// RUN: kordo-opt %s -split-input-file -verify-diagnostics

func.func @not_an_integer() {
  // expected-error@+1 {{invalid kind of attribute specified}}
  kordo.alloc_nbarrier "16"
  return
}

// -----

func.func @entry_of_wrong_type() {
  // expected-error@+1 {{'kordo.alloc_nbarrier' op attribute 'nbarrier_num' failed to satisfy constraint: 64-bit signless integer attribute}}
  kordo.alloc_nbarrier 16 {nbarrier_num = 4 : i32}
  return
}

// -----

func.func @missing_number() {
  // expected-error@+1 {{'kordo.alloc_nbarrier' op requires attribute 'nbarrier_num'}}
  "kordo.alloc_nbarrier"() : () -> ()
  return
}

// -----

func.func @number_of_wrong_type() {
  // expected-error@+1 {{'kordo.alloc_nbarrier' op attribute 'nbarrier_num' failed to satisfy constraint: 64-bit signless integer attribute}}
  "kordo.alloc_nbarrier"() <{nbarrier_num = 16 : i32}> : () -> ()
  return
}

// -----

func.func @number_of_wrong_kind() {
  // expected-error@+1 {{Invalid attribute `nbarrier_num` in property conversion: "16"}}
  "kordo.alloc_nbarrier"() <{nbarrier_num = "16"}> : () -> ()
  return
}

// -----

func.func @with_result() {
  // expected-error@+1 {{'kordo.alloc_nbarrier' op requires zero results}}
  %0 = "kordo.alloc_nbarrier"() <{nbarrier_num = 16 : i64}> : () -> i8
  return
}
