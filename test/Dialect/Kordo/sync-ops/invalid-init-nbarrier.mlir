// RUN: kordo-opt %s -split-input-file -verify-diagnostics

// The operand types are read as integer types.
func.func @float_operand(%a: f32, %b: i8) {
  // expected-error@+1 {{invalid kind of type specified: expected builtin.integer, but found 'f32'}}
  %0 = kordo.init_nbarrier %a, %b : f32, i8 -> !kordo.nbarrier
  return
}

// -----

// Only the first operand is reported when both are wrong.
func.func @both_operands_wrong(%a: i32, %b: si8) {
  // expected-error@+1 {{'kordo.init_nbarrier' op operand #0 must be 8-bit signless integer, but got 'i32'}}
  %0 = kordo.init_nbarrier %a, %b : i32, si8 -> !kordo.nbarrier
  return
}

// -----

func.func @second_operand_signed(%a: i8, %b: si8) {
  // expected-error@+1 {{'kordo.init_nbarrier' op operand #1 must be 8-bit signless integer, but got 'si8'}}
  %0 = kordo.init_nbarrier %a, %b : i8, si8 -> !kordo.nbarrier
  return
}

// -----

func.func @result_not_barrier(%a: i8, %b: i8) {
  // expected-error@+1 {{'kordo.init_nbarrier' op result #0 must be !kordo.nbarrier a custom Kordo type representing a barrier., but got 'i8'}}
  %0 = kordo.init_nbarrier %a, %b : i8, i8 -> i8
  return
}

// -----

func.func @one_operand(%a: i8) {
  // expected-error@+1 {{'kordo.init_nbarrier' op expected 2 operands, but found 1}}
  %0 = "kordo.init_nbarrier"(%a) : (i8) -> !kordo.nbarrier
  return
}
