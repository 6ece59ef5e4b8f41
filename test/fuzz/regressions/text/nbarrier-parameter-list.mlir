// Once accepted with the parameter list silently dropped; now rejected.
func.func @f(%b: !kordo.nbarrier<16xf32, #tavo.addr_space<3>>) {
  return
}
