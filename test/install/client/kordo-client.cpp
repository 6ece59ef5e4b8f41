//===- kordo-client.cpp - a tool built against the installed dialect ------===//
//
// Registers the kordo dialect and a dialect of its own, whose operation takes
// a kordo type, parses the module named on the command line, verifies it and
// prints it.
//
//===----------------------------------------------------------------------===//
#include "Kordo/IR/Kordo.h"
#include "Kordo/InitAllDialects.h"

#include "mlir/AsmParser/AsmParser.h"
#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/DialectRegistry.h"
#include "mlir/IR/MLIRContext.h"
#include "mlir/IR/Verifier.h"
#include "mlir/Parser/Parser.h"
#include "llvm/Support/raw_ostream.h"

#include "ClientDialect.h.inc"
#define GET_OP_CLASSES
#include "ClientOps.h.inc"

#include "ClientDialect.cpp.inc"
#define GET_OP_CLASSES
#include "ClientOps.cpp.inc"

void client::ClientDialect::initialize() {
  addOperations<
#define GET_OP_LIST
#include "ClientOps.cpp.inc"
      >();
}

int main(int argc, char **argv) {
  if (argc != 2) {
    llvm::errs() << "usage: " << argv[0] << " <module.mlir>\n";
    return 2;
  }

  mlir::DialectRegistry registry;
  mlir::kordo::registerAllDialects(registry);
  registry.insert<client::ClientDialect>();
  mlir::MLIRContext context(registry);

  // Its ODS lists kordo as a dependent dialect: a module whose first kordo
  // type is read by a client operation's parser needs kordo loaded by then.
  context.getOrLoadDialect<client::ClientDialect>();
  if (!context.getLoadedDialect<mlir::kordo::KordoDialect>()) {
    llvm::errs() << "loading the client dialect does not load kordo\n";
    return 1;
  }

  // The classes this tool was compiled with must be the library's: a parsed
  // type has to be recognised as the C++ type of the same name.
  mlir::Type parsed = mlir::parseType("!kordo.nbarrier", &context);
  if (!parsed || !mlir::isa<mlir::kordo::NbarrierType>(parsed) ||
      parsed != mlir::kordo::NbarrierType::get(&context)) {
    llvm::errs() << "!kordo.nbarrier is not the library's NbarrierType\n";
    return 1;
  }

  mlir::OwningOpRef<mlir::ModuleOp> module =
      mlir::parseSourceFile<mlir::ModuleOp>(argv[1], &context);
  if (!module)
    return 1;
  if (mlir::failed(mlir::verify(*module)))
    return 1;
  module->print(llvm::outs());
  llvm::outs() << "\n";
  return 0;
}
