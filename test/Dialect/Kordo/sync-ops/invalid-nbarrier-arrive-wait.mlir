// RUN: kordo-opt %s -split-input-file -verify-diagnostics

func.func @arrive_not_barrier(%x: i8) {
  // expected-error@+1 {{'kordo.nbarrier_arrive' op operand #0 must be !kordo.nbarrier a custom Kordo type representing a barrier., but got 'i8'}}
  kordo.nbarrier_arrive %x : i8
  return
}

// -----

func.func @wait_not_barrier(%x: i8) {
  // expected-error@+1 {{'kordo.nbarrier_wait' op operand #0 must be !kordo.nbarrier a custom Kordo type representing a barrier., but got 'i8'}}
  kordo.nbarrier_wait %x : i8
  return
}

// -----

func.func @wait_with_result(%b: !kordo.nbarrier) {
  // expected-error@+1 {{'kordo.nbarrier_wait' op requires zero results}}
  %0 = "kordo.nbarrier_wait"(%b) : (!kordo.nbarrier) -> i8
  return
}
