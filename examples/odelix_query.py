#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""odelix from Python through ctypes: opens an ODBC data source, runs one query and prints
each row as one line of quoted column texts, as odelix_query_c does.

Usage: odelix_query.py <data source name> "<SQL>" [path of libodelix.so.1]
Texts go in as bytes with their length; texts that come back are copied and then freed with
the library's SQL_FreeText."""
import ctypes
import sys

# The header's named numbers that this script uses (odelix.h: ODX_*).
ODX_NO_DATA = 100  # an UPDATE or DELETE that touched no row: not a failure
ODX_OPT_DISPLAY_TEXT_LIMIT = 60
ODX_EXECUTE_DIRECT = 3
ODX_FETCH_NEXT = 0


def load(path):
    lib = ctypes.CDLL(path)
    i32, size = ctypes.c_int32, ctypes.c_size_t
    text = ctypes.POINTER(ctypes.c_char)
    lib.SQL_Init.restype = i32
    lib.SQL_Shutdown.restype = i32
    lib.SQL_Okay.argtypes, lib.SQL_Okay.restype = [i32], i32
    lib.SQL_SetOptionSInt.argtypes, lib.SQL_SetOptionSInt.restype = [i32, i32], i32
    lib.SQL_OpenDatabase.argtypes = [i32, ctypes.c_char_p, size, ctypes.POINTER(i32)]
    lib.SQL_OpenDatabase.restype = i32
    lib.SQL_CloseDatabase.argtypes, lib.SQL_CloseDatabase.restype = [i32], i32
    lib.SQL_Statement.argtypes = [i32, i32, i32, ctypes.c_char_p, size]
    lib.SQL_Statement.restype = i32
    lib.SQL_ResultColumnCount.argtypes, lib.SQL_ResultColumnCount.restype = [i32, i32], i32
    lib.SQL_FetchResult.argtypes, lib.SQL_FetchResult.restype = [i32, i32, i32], i32
    lib.SQL_EndOfData.argtypes, lib.SQL_EndOfData.restype = [i32, i32], i32
    lib.SQL_ResultColumnText.argtypes = [i32, i32, i32, ctypes.POINTER(size)]
    lib.SQL_ResultColumnText.restype = text
    lib.SQL_ErrorCount.restype = i32
    lib.SQL_ErrorQuickOne.argtypes, lib.SQL_ErrorQuickOne.restype = [ctypes.POINTER(size)], text
    lib.SQL_FreeText.argtypes, lib.SQL_FreeText.restype = [text], None
    return lib


def take(lib, pointer, length):
    """The bytes of a returned text; the library's buffer is freed."""
    if not pointer:
        raise MemoryError("odelix returned no text")
    value = ctypes.string_at(pointer, length.value)
    lib.SQL_FreeText(pointer)
    return value


def errors(lib):
    lines = []
    while lib.SQL_ErrorCount() > 0:
        length = ctypes.c_size_t()
        lines.append(take(lib, lib.SQL_ErrorQuickOne(ctypes.byref(length)), length))
    return lines


def main(argv):
    if len(argv) not in (3, 4):
        print('usage: odelix_query.py <data source name> "<SQL>" [libodelix.so.1]', file=sys.stderr)
        return 2
    lib = load(argv[3] if len(argv) == 4 else "libodelix.so.1")

    def fail(what):
        print("odelix_query.py: " + what, file=sys.stderr)
        for line in errors(lib):
            print("  " + line.decode("latin-1"), file=sys.stderr)
        lib.SQL_Shutdown()
        return 1

    if not lib.SQL_Okay(lib.SQL_Init()):
        return fail("the ODBC environment could not be set up")
    lib.SQL_SetOptionSInt(ODX_OPT_DISPLAY_TEXT_LIMIT, 200)  # show texts up to 200 characters
    connect = b"DSN=" + argv[1].encode()
    prompt = ctypes.c_int32(0)
    if not lib.SQL_Okay(lib.SQL_OpenDatabase(1, connect, len(connect), ctypes.byref(prompt))):
        return fail("the data source could not be opened")
    sql = argv[2].encode()
    ran = lib.SQL_Statement(1, 1, ODX_EXECUTE_DIRECT, sql, len(sql))
    if not lib.SQL_Okay(ran) and ran != ODX_NO_DATA:
        return fail("the query failed")
    rows = 0
    if lib.SQL_ResultColumnCount(1, 1) > 0:
        while True:
            fetched = lib.SQL_FetchResult(1, 1, ODX_FETCH_NEXT)
            if lib.SQL_EndOfData(1, 1):
                break
            if not lib.SQL_Okay(fetched):
                return fail("fetching a row failed")
            length = ctypes.c_size_t()
            line = take(lib, lib.SQL_ResultColumnText(1, 1, -1, ctypes.byref(length)), length)
            sys.stdout.buffer.write(line + b"\n")
            rows += 1
        print("%d rows" % rows, file=sys.stderr)
    lib.SQL_CloseDatabase(1)
    lib.SQL_Shutdown()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
