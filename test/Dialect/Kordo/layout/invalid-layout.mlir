// RUN: kordo-opt %s -split-input-file -verify-diagnostics

// expected-error@+1 {{expected sg_layout and inst_data to have the same rank}}
func.func @a() attributes {t.a = #kordo.layout<sg_layout = [2, 4], sg_data = [16, 16], inst_data = [8]>} { return }

// -----

// The sg_layout rank checks come before the pairing checks.
// expected-error@+1 {{expected sg_layout and lane_layout to have the same rank}}
func.func @a() attributes {t.a = #kordo.layout<sg_layout = [2, 4], sg_data = [16, 16], lane_layout = [16], lane_data = [1]>} { return }

// -----

// expected-error@+1 {{expected inst_data and lane_layout to have the same rank, got inst_data 2, lane_layout 1}}
func.func @a() attributes {t.a = #kordo.layout<inst_data = [8, 16], lane_layout = [16]>} { return }

// -----

// expected-error@+1 {{sg_layout and sg_data must be used together}}
func.func @a() attributes {t.a = #kordo.layout<sg_layout = [2, 4]>} { return }

// -----

// expected-error@+1 {{sg_layout and sg_data must be used together}}
func.func @a() attributes {t.a = #kordo.layout<sg_data = [2, 4], inst_data = [8, 16]>} { return }

// -----

// expected-error@+1 {{expected sg_data and sg_layout to have the same rank}}
func.func @a() attributes {t.a = #kordo.layout<sg_layout = [2, 4], sg_data = [16]>} { return }

// -----

// expected-error@+1 {{lane_layout and lane_data must be used together}}
func.func @a() attributes {t.a = #kordo.layout<inst_data = [8, 16], lane_data = [1, 1]>} { return }

// -----

// expected-error@+1 {{expected lane_data and lane_layout to have the same rank}}
func.func @a() attributes {t.a = #kordo.layout<lane_layout = [1, 16], lane_data = [1]>} { return }

// -----

// expected-error@+1 {{expected order and sg_layout to have the same rank}}
func.func @a() attributes {t.a = #kordo.layout<sg_layout = [2, 4], sg_data = [16, 16], order = [0]>} { return }

// -----

// expected-error@+1 {{expected sg_layout/lane_layout being used with order}}
func.func @a() attributes {t.a = #kordo.layout<inst_data = [8, 16], order = [1, 0]>} { return }

// -----

// expected-error@+1 {{expected order and lane_layout to have the same rank}}
func.func @a() attributes {t.a = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1], order = [0, 1, 2]>} { return }

// -----

// expected-error@+1 {{duplicate or unknown struct parameter name: sg_layout}}
func.func @a() attributes {t.a = #kordo.layout<sg_layout = [1], sg_layout = [1]>} { return }

// -----

// expected-error@+1 {{duplicate or unknown struct parameter name: wg_layout}}
func.func @a() attributes {t.a = #kordo.layout<wg_layout = [1]>} { return }

// -----

// expected-error@+2 {{expected valid keyword}}
// expected-error@+1 {{expected a parameter name in struct}}
func.func @a() attributes {t.a = #kordo.layout<sg_layout = [1],>} { return }

// -----

// expected-error@+2 {{expected '['}}
// expected-error@+1 {{failed to parse Kordo_LayoutAttr parameter 'sg_layout' which is to be a `DenseI32ArrayAttr`}}
func.func @a() attributes {t.a = #kordo.layout<sg_layout = 4>} { return }

// -----

// expected-error@+3 {{expected integer value}}
// expected-error@+2 {{expected ']'}}
// expected-error@+1 {{failed to parse Kordo_LayoutAttr parameter 'sg_data' which is to be a `DenseI32ArrayAttr`}}
func.func @a() attributes {t.a = #kordo.layout<sg_data = [a]>} { return }

// -----

// expected-error@+2 {{expected '['}}
// expected-error@+1 {{failed to parse Kordo_LayoutAttr parameter 'inst_data' which is to be a `DenseI32ArrayAttr`}}
func.func @a() attributes {t.a = #kordo.layout<inst_data = 1>} { return }

// -----

// expected-error@+2 {{expected '['}}
// expected-error@+1 {{failed to parse Kordo_LayoutAttr parameter 'lane_layout' which is to be a `DenseI32ArrayAttr`}}
func.func @a() attributes {t.a = #kordo.layout<lane_layout = 1>} { return }

// -----

// expected-error@+2 {{expected '['}}
// expected-error@+1 {{failed to parse Kordo_LayoutAttr parameter 'lane_data' which is to be a `DenseI32ArrayAttr`}}
func.func @a() attributes {t.a = #kordo.layout<lane_data = 1>} { return }

// -----

#notarray = 3 : i32
// expected-error@+2 {{invalid kind of attribute specified}}
// expected-error@+1 {{failed to parse Kordo_LayoutAttr parameter 'order' which is to be a `DenseI32ArrayAttr`}}
func.func @a() attributes {t.a = #kordo.layout<order = #notarray>} { return }

// -----

// expected-error@+2 {{integer value too large}}
// expected-error@+1 {{failed to parse Kordo_LayoutAttr parameter 'sg_layout' which is to be a `DenseI32ArrayAttr`}}
func.func @a() attributes {t.a = #kordo.layout<sg_layout = [4294967296], sg_data = [1]>} { return }

// -----

// expected-error@+1 {{expected '='}}
func.func @a() attributes {t.a = #kordo.layout<sg_layout [1]>} { return }

// -----

// expected-error@+1 {{expected '>'}}
func.func @a() attributes {t.a = #kordo.layout<inst_data = [1] lane_layout = [1]>} { return }

// -----

//===----------------------------------------------------------------------===//
// Slices
//===----------------------------------------------------------------------===//

// expected-error@+1 {{invalid dim (-1) in slice attribute.}}
func.func @a() attributes {t.a = #kordo.slice<#kordo.layout<inst_data = [8, 16]>, dims = [-1]>} { return }

// -----

// expected-error@+1 {{repeated dim (1) in slice attribute.}}
func.func @a() attributes {t.a = #kordo.slice<#kordo.layout<inst_data = [8, 16]>, dims = [1, 1]>} { return }

// -----

// The largest dims are told apart like any other.
// expected-error@+1 {{repeated dim (9223372036854775807) in slice attribute.}}
func.func @a() attributes {t.a = #kordo.slice<#kordo.layout<inst_data = [8, 16]>, dims = [9223372036854775807, 9223372036854775806, 9223372036854775807]>} { return }

// -----

// Entries are examined in order, each for its sign first.
// expected-error@+1 {{invalid dim (-2) in slice attribute.}}
func.func @a() attributes {t.a = #kordo.slice<#kordo.layout<inst_data = [8, 16]>, dims = [1, -2, 1]>} { return }

// -----

// expected-error@+2 {{invalid kind of attribute specified}}
// expected-error@+1 {{failed to parse Kordo_SliceAttr parameter 'parent' which is to be a `kordo::DistributeLayoutAttr`}}
func.func @a() attributes {t.a = #kordo.slice<#kordo.range<[0, 4]>, dims = [0]>} { return }

// -----

// An invalid parent is reported by the parent itself, then here.
// expected-error@+2 {{sg_layout and sg_data must be used together}}
// expected-error@+1 {{failed to parse Kordo_SliceAttr parameter 'parent' which is to be a `kordo::DistributeLayoutAttr`}}
func.func @a() attributes {t.a = #kordo.slice<#kordo.layout<sg_layout = [1]>, dims = [0]>} { return }

// -----

// expected-error@+2 {{expected '['}}
// expected-error@+1 {{failed to parse Kordo_SliceAttr parameter 'dims' which is to be a `DenseI64ArrayAttr`}}
func.func @a() attributes {t.a = #kordo.slice<#kordo.layout<inst_data = [8, 16]>, dims = 0>} { return }

// -----

// expected-error@+1 {{expected 'dims'}}
func.func @a() attributes {t.a = #kordo.slice<#kordo.layout<inst_data = [8, 16]>, dim = [0]>} { return }

// -----

// expected-error@+1 {{expected ','}}
func.func @a() attributes {t.a = #kordo.slice<#kordo.layout<inst_data = [8, 16]> dims = [0]>} { return }

// -----

//===----------------------------------------------------------------------===//
// Ranges
//===----------------------------------------------------------------------===//

// expected-error@+1 {{'end' : 4 must be greater than 'start' : 4}}
func.func @a() attributes {t.a = #kordo.range<[4, 4]>} { return }

// -----

// expected-error@+1 {{'end' : -3 must be greater than 'start' : 2}}
func.func @a() attributes {t.a = #kordo.range<[2, -3]>} { return }

// -----

// 200 : ui8 is 200, not -56.
// expected-error@+1 {{'end' : 100 must be greater than 'start' : 200}}
func.func @a() attributes {t.a = #kordo.range<[200 : ui8, 100 : ui8]>} { return }

// -----

// Wider than 64 bits: compared in full, not truncated.
// expected-error@+1 {{'end' : 18446744073709551616 must be greater than 'start' : 36893488147419103232}}
func.func @a() attributes {t.a = #kordo.range<[36893488147419103232 : i128, 18446744073709551616 : i128]>} { return }

// -----

// expected-error@+2 {{invalid kind of attribute specified}}
// expected-error@+1 {{failed to parse Kordo_RangeAttr parameter 'start' which is to be a `IntegerAttr`}}
func.func @a() attributes {t.a = #kordo.range<["x", 4]>} { return }

// -----

// expected-error@+2 {{invalid kind of attribute specified}}
// expected-error@+1 {{failed to parse Kordo_RangeAttr parameter 'end' which is to be a `IntegerAttr`}}
func.func @a() attributes {t.a = #kordo.range<[0, 1.5]>} { return }

// -----

// expected-error@+1 {{expected '['}}
func.func @a() attributes {t.a = #kordo.range<0, 4>} { return }

// -----

// expected-error@+1 {{expected ']'}}
func.func @a() attributes {t.a = #kordo.range<[0, 4, 5]>} { return }
