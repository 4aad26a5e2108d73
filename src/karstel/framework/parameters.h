// Named parameters: the shared store operations, array parameters (layer arrays built from
// clusters of multiplier and zone arrays) and list parameters (blocks of a package's cell list).
#pragma once

#include <string>
#include <string_view>

#include "karstel/framework/array_view.h"
#include "platform/farray.h"
#include "platform/fchar.h"

// ---- Store ----
void UPARTYPDEACT(std::string_view PTYP);
void UPARFINDTYP(std::string_view PNAME, std::string_view PTYP, std::string_view PACK, int& IP, int IOUT);
void UINSRP(int I, int IN, int IOUT, int IP, int IPRT);

// ---- Array parameters ----
void UPARARRHDR(int IN, int IOUT, std::string& LINE, int& NP);
void UPARARRRP(int IN, int IOUT, int& NP, int ILFLG, plat::Chr<4>& PTYP, int IERFLG, int NSINST, int INAMLOC);
void UPARARRSUBST(ArrayView<float> RARRAY, int NCOL, int NROW, int ILAY, std::string_view PTYP, int IOUT, std::string_view ANAME,
                  int IPRN);
void UPARARRADD(ArrayView<float> RARRAY, int NCOL, int NROW, int IP, int ILAY, int IZERO, int& ICOUNT);
void UPARARRSUB2(ArrayView<float> ARR, int NCOL, int NROW, int ILAY, int NP, int IN, int IOUT, std::string_view PTYP,
                 std::string_view ANAME, std::string_view PACK, int& IPRN);
void UPARARRCK(ArrayView<float> BUFF, const plat::Array3<int>& IBOUND, int IOUT, int LAY, int NCOL, int NLAY, int NROW,
               std::string_view PTYP);

// ---- List parameters ----
void UPARLSTHDR(int IN, int IOUT, std::string& LINE, int& NP, int& MXL);
void UPARLSTRP(int& LSTSUM, int MXLST, int IN, int IOUT, int& IP, std::string_view PACK, std::string_view PTYPX,
               int IERFLG, int& NUMINST);
void UPARLSTSUB(int IN, std::string_view PACK, int IOUTU, std::string_view PTYP, plat::Array2<float>& RLIST, int LSTVL,
                int LSTDIM, int NREAD, int MXLST, int& NTOT, int IPVL1, int IPVL2, std::string_view LABEL,
                ArrayView<const plat::Chr<16>> CAUX, int NCAUX, int NAUX);
void UPARLSTLOC(int IN, std::string_view PACK, int IOUT, std::string_view PTYP, int& IBEG, int& IEND, float& PV);

// Shared steps of the parameter operations (used by the array and list operations).
namespace karstel_param_detail {
std::string upper10(std::string_view name);
// The parameter count of a package file's PARAMETER line, read from unit IN: more parameters
// than the store holds stop the run before any is read.
void check_parameter_count(int IN, int NP);
// Enters a definition: returns its entry; stops on a duplicate or when the store is full.
int enter_definition(std::string_view name, float value, std::string_view ptyp, const char* dupfmt, const char* maxfmt,
                     int IOUT);
void echo_value(float read_value, int IP, int IOUT);
// Reads a parameter definition line and its first three words: name, type and value. The
// line and its cursor icol are left for the caller's further words.
void read_definition_head(int IN, int IOUT, std::string& line, int& icol, plat::Chr<10>& name, plat::Chr<4>& ptyp,
                          float& value);
// The definition a package file names: a blank name, a name never defined or a definition of
// another type than PTYP stops the run with its listing lines (PACK names the file's package,
// wanted_type the type shown). undefined_as_prior writes the array form of the undefined-name
// message. Returns the entry.
int find_named_parameter(std::string_view pname, std::string_view PTYP, std::string_view PACK,
                         std::string_view wanted_type, bool undefined_as_prior, int IOUT);
enum class Op { ArrSub2, LstSub, LstLoc };
// Reads one stress-period parameter line and activates the parameter: returns the entry and,
// in k, the instance. The line and its cursor are left for the caller's further words.
int activate(Op op, int IN, int IOUT, std::string_view PTYP, std::string_view PACK, std::string& line, int& icol,
             int& k);
}  // namespace karstel_param_detail
