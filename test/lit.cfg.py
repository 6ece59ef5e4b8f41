# -*- Python -*-
import os

import lit.formats
from lit.llvm import llvm_config

config.name = "KORDO"
config.test_format = lit.formats.ShTest(not llvm_config.use_lit_shell)
config.suffixes = [".mlir"]
config.excludes = ["CMakeLists.txt", "lit.cfg.py", "lit.site.cfg.py", "Utils"]
config.test_source_root = os.path.dirname(__file__)
config.test_exec_root = os.path.join(config.kordo_obj_root, "test")

llvm_config.with_system_environment(["HOME", "INCLUDE", "LIB", "TMP", "TEMP"])
llvm_config.use_default_substitutions()

# The sanitizer build's executables carry their own runtime options; drop
# any from the caller's environment so that they are the ones in force.
for var in ("ASAN_OPTIONS", "UBSAN_OPTIONS"):
    config.environment.pop(var, None)

tool_dirs = [config.kordo_tools_dir, config.llvm_tools_dir]
# `not` inverts a tool's exit status but fails when the tool crashes.
llvm_config.add_tool_substitutions(["kordo-opt", "not"], tool_dirs)

# `// RUN: %roundtrip %s [FileCheck options]` checks the file against every
# printed form that must read back the same (see Utils/roundtrip.sh).
import lit.util

kordo_opt = lit.util.which("kordo-opt", config.kordo_tools_dir)
filecheck = lit.util.which("FileCheck", config.llvm_tools_dir)
config.substitutions.append(
    (
        "%roundtrip",
        "bash %s %s %s"
        % (os.path.join(config.test_source_root, "Utils", "roundtrip.sh"),
           kordo_opt, filecheck),
    )
)

# The generated Markdown reference, which test/Doc checks.
config.substitutions.append(("%kordo_docs", config.kordo_docs_dir))
