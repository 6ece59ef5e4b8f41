// Accepted, and the parameter list silently dropped: prints as !kordo.nbarrier.
func.func @f(%b: !kordo.nbarrier<16xf32, #tavo.addr_space<3>>) {
  return
}
