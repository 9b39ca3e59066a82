#include "geometry/Operation/Unwrapping/VxNLSolver.h"

#include <superlu/slu_ddefs.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

class VxNLContext {
public:
  enum class State { e_initial, e_system, e_matrix, e_row, e_matrixDone, e_systemDone };

  void fail() { m_failed = true; }
  bool validVariable(int index) const { return index >= 0 && index < static_cast<int>(m_values.size()); }
  void endRow();
  bool solve();

  State m_state = State::e_initial;
  bool m_failed = false;
  int m_numVariables = 0;
  std::vector<double> m_values;
  std::vector<char> m_locked;
  // The free variables' numbers among the free ones, -1 for a locked variable.
  std::vector<int> m_freeIndex;
  int m_numFree = 0;
  // The rows over the free variables, row after row, with their right-hand sides.
  std::vector<int> m_rowStarts;
  std::vector<std::pair<int, double>> m_entries;
  std::vector<double> m_rhs;
  // The row being given.
  std::vector<std::pair<int, double>> m_row;
  double m_rowRhs = 0.0;
};

namespace {

VxNLContext* s_currentContext = nullptr;

// Solves the n x n system given by its columns (colStarts, rows, values, every row index once
// per column) in place of rhs. The matrix is symmetric and positive (semi-)definite: the
// ordering works on A + A^T and the diagonal is taken as pivot.
bool solveWithSuperLU(int n, std::vector<int>& colStarts, std::vector<int>& rows, std::vector<double>& values,
                      std::vector<double>& rhs) {
  superlu_options_t options;
  set_default_options(&options);
  options.ColPerm = MMD_AT_PLUS_A;
  options.SymmetricMode = YES;
  options.DiagPivotThresh = 0.0;
  options.PrintStat = NO;
  SuperMatrix A, B, L, U;
  dCreate_CompCol_Matrix(&A, n, n, static_cast<int>(values.size()), values.data(), rows.data(), colStarts.data(),
                         SLU_NC, SLU_D, SLU_GE);
  dCreate_Dense_Matrix(&B, n, 1, rhs.data(), n, SLU_DN, SLU_D, SLU_GE);
  std::vector<int> permC(n), permR(n);
  SuperLUStat_t stat;
  StatInit(&stat);
  int info = 0;
  dgssv(&options, &A, permC.data(), permR.data(), &L, &U, &B, &stat, &info);
  // Factors exist unless the work memory ran out (info above n).
  if (info >= 0 && info <= n) {
    Destroy_SuperNode_Matrix(&L);
    Destroy_CompCol_Matrix(&U);
  }
  Destroy_SuperMatrix_Store(&A);
  Destroy_SuperMatrix_Store(&B);
  StatFree(&stat);
  return info == 0;
}

}  // namespace

void VxNLContext::endRow() {
  if (m_row.empty()) return;
  for (const auto& entry : m_row) m_entries.push_back(entry);
  m_rowStarts.push_back(static_cast<int>(m_entries.size()));
  m_rhs.push_back(m_rowRhs);
}

bool VxNLContext::solve() {
  const int n = m_numFree;
  if (n == 0) return true;
  const int numRows = static_cast<int>(m_rhs.size());
  // Columns of A^T A: row r adds a_i a_j at (i, j) for every pair of its entries.
  std::vector<int> colCounts(n + 1, 0);
  for (int r = 0; r < numRows; ++r) {
    const int size = m_rowStarts[r + 1] - m_rowStarts[r];
    for (int k = m_rowStarts[r]; k < m_rowStarts[r + 1]; ++k) colCounts[m_entries[k].first + 1] += size;
  }
  for (int j = 0; j < n; ++j) colCounts[j + 1] += colCounts[j];
  std::vector<std::pair<int, double>> cells(colCounts[n]);
  std::vector<int> fill(colCounts.begin(), colCounts.end() - 1);
  std::vector<double> rhs(n, 0.0);
  for (int r = 0; r < numRows; ++r) {
    for (int k = m_rowStarts[r]; k < m_rowStarts[r + 1]; ++k) {
      const auto [j, aj] = m_entries[k];
      rhs[j] += aj * m_rhs[r];
      for (int l = m_rowStarts[r]; l < m_rowStarts[r + 1]; ++l)
        cells[fill[j]++] = {m_entries[l].first, aj * m_entries[l].second};
    }
  }
  // Each column sorted by row, repeated rows summed; an empty column leaves the system singular.
  std::vector<int> colStarts(n + 1, 0), rows;
  std::vector<double> values;
  rows.reserve(cells.size() / 2);
  values.reserve(cells.size() / 2);
  for (int j = 0; j < n; ++j) {
    auto first = cells.begin() + colCounts[j], last = cells.begin() + colCounts[j + 1];
    std::sort(first, last, [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto it = first; it != last; ++it) {
      if (static_cast<int>(rows.size()) > colStarts[j] && rows.back() == it->first) {
        values.back() += it->second;
      } else {
        rows.push_back(it->first);
        values.push_back(it->second);
      }
    }
    colStarts[j + 1] = static_cast<int>(rows.size());
    if (colStarts[j + 1] == colStarts[j]) return false;
  }
  if (!solveWithSuperLU(n, colStarts, rows, values, rhs)) return false;
  for (double x : rhs)
    if (!std::isfinite(x)) return false;
  for (int i = 0; i < m_numVariables; ++i)
    if (m_freeIndex[i] >= 0) m_values[i] = rhs[m_freeIndex[i]];
  return true;
}

// The interface hands the context to the caller, who gives it back through nlDeleteContext.
NLContext nlNewContext() {
  s_currentContext = new VxNLContext;
  return s_currentContext;
}

void nlDeleteContext(NLContext context) {
  if (context == s_currentContext) s_currentContext = nullptr;
  delete context;
}

NLContext nlGetCurrent() { return s_currentContext; }

void nlSolverParameteri(unsigned parameter, int value) {
  VxNLContext* c = s_currentContext;
  if (!c) return;
  if (parameter == NL_NB_VARIABLES) {
    if (c->m_state != VxNLContext::State::e_initial || value < 0)
      c->fail();
    else
      c->m_numVariables = value;
  }
}

void nlBegin(unsigned what) {
  VxNLContext* c = s_currentContext;
  if (!c) return;
  using State = VxNLContext::State;
  if (what == NL_SYSTEM && c->m_state == State::e_initial) {
    c->m_values.assign(c->m_numVariables, 0.0);
    c->m_locked.assign(c->m_numVariables, 0);
    c->m_state = State::e_system;
  } else if (what == NL_MATRIX && c->m_state == State::e_system) {
    c->m_freeIndex.assign(c->m_numVariables, -1);
    c->m_numFree = 0;
    for (int i = 0; i < c->m_numVariables; ++i)
      if (!c->m_locked[i]) c->m_freeIndex[i] = c->m_numFree++;
    c->m_rowStarts.assign(1, 0);
    c->m_state = State::e_matrix;
  } else if (what == NL_ROW && c->m_state == State::e_matrix) {
    c->m_row.clear();
    c->m_rowRhs = 0.0;
    c->m_state = State::e_row;
  } else {
    c->fail();
  }
}

void nlEnd(unsigned what) {
  VxNLContext* c = s_currentContext;
  if (!c) return;
  using State = VxNLContext::State;
  if (what == NL_ROW && c->m_state == State::e_row) {
    c->endRow();
    c->m_state = State::e_matrix;
  } else if (what == NL_MATRIX && c->m_state == State::e_matrix) {
    c->m_state = State::e_matrixDone;
  } else if (what == NL_SYSTEM && c->m_state == State::e_matrixDone) {
    c->m_state = State::e_systemDone;
  } else {
    c->fail();
  }
}

void nlSetVariable(int index, double value) {
  VxNLContext* c = s_currentContext;
  if (!c) return;
  if (c->m_state != VxNLContext::State::e_system || !c->validVariable(index))
    c->fail();
  else
    c->m_values[index] = value;
}

double nlGetVariable(int index) {
  const VxNLContext* c = s_currentContext;
  return c && c->validVariable(index) ? c->m_values[index] : 0.0;
}

void nlLockVariable(int index) {
  VxNLContext* c = s_currentContext;
  if (!c) return;
  if (c->m_state != VxNLContext::State::e_system || !c->validVariable(index))
    c->fail();
  else
    c->m_locked[index] = 1;
}

void nlCoefficient(int index, double value) {
  VxNLContext* c = s_currentContext;
  if (!c) return;
  if (c->m_state != VxNLContext::State::e_row || !c->validVariable(index)) {
    c->fail();
    return;
  }
  // A locked variable is known: its term moves to the right-hand side.
  if (c->m_freeIndex[index] < 0)
    c->m_rowRhs -= value * c->m_values[index];
  else
    c->m_row.emplace_back(c->m_freeIndex[index], value);
}

bool nlSolve() {
  VxNLContext* c = s_currentContext;
  if (!c || c->m_failed || c->m_state != VxNLContext::State::e_systemDone) return false;
  return c->solve();
}
