#pragma once

// A small least-squares solver behind an OpenNL-style call interface, for the conformal
// unwrapping: variables (some locked at their values), rows of coefficients given one at a time,
// and a solve that minimises the sum of the squared rows over the free variables. Locked
// variables move to the right-hand side; the normal equations (A^T A) x = A^T b are assembled
// as a sparse symmetric matrix and factored by SuperLU. Cost: assembly linear in the rows times
// the squared row lengths, then one sparse factorisation.
//
// There is one current context for the process, as the interface has it: nlNewContext makes the
// new context current and the calls act on it. Not re-entrant; one solve at a time. Calls out
// of order (a coefficient outside a row, a variable index out of range, a second system) mark
// the context failed, and its solve answers false.

class VxNLContext;

using NLContext = VxNLContext*;

enum : unsigned {
  // nlBegin and nlEnd.
  NL_SYSTEM = 0x0,
  NL_MATRIX = 0x1,
  NL_ROW = 0x2,
  // nlSolverParameteri.
  NL_NB_VARIABLES = 0x101,
  NL_LEAST_SQUARES = 0x102,
};

// Makes a context, makes it current and returns it.
NLContext nlNewContext();
// Deletes the context; the current context becomes none when it was the one deleted.
void nlDeleteContext(NLContext context);
// The current context, null when there is none.
NLContext nlGetCurrent();
// NL_NB_VARIABLES: the number of variables (before nlBegin(NL_SYSTEM)); NL_LEAST_SQUARES: only
// least squares is offered, any value is accepted.
void nlSolverParameteri(unsigned parameter, int value);
void nlBegin(unsigned what);
void nlEnd(unsigned what);
// Inside the system, outside the matrix: a variable's value and whether it is locked.
void nlSetVariable(int index, double value);
double nlGetVariable(int index);
void nlLockVariable(int index);
// Inside a row: adds value times the variable to the row.
void nlCoefficient(int index, double value);
// After the system ended: solves for the free variables; false for a failed context, a
// singular system or a result that is not finite (the variables then keep their values).
bool nlSolve();
