#pragma once

#include <string>
#include <vector>

namespace tavrel {

class AssignStatement;
class ExprNode;
class Segment;
class StatementList;

// Translates the procedural parts of a segment into C that computes what
// the engine computes, operation for operation: expressions in double,
// values read through their decoded codes, assignments clamped to the
// target's range and encoded. The generated code reads and writes the
// state's code array through the slots given per variable. Expressions and
// IFs nest to any depth: the walks keep their place on the heap.
class CStatementWriter {
public:
    // readSlot and writeSlot: per variable index, where its expressions read
    // (its value) and where assignments write (an INOUT's output side).
    CStatementWriter(const Segment& segment, std::vector<int> readSlot, std::vector<int> writeSlot);

    // Append to out. False (see error()) on a tree the engine could not have
    // evaluated either.
    bool expression(const ExprNode& root, std::string& out);
    bool statements(const StatementList& list, int indent, std::string& out);
    const std::string& error() const { return error_; }

    // A float as an exact C literal (hexadecimal).
    static std::string floatLiteral(float x);
    static std::string doubleLiteral(double x);

private:
    bool leaf(const ExprNode& node, std::string& out);
    bool assignment(const AssignStatement& assign, const std::string& pad, std::string& out);
    bool fail(std::string message);

    const Segment& segment_;
    std::vector<int> readSlot_;
    std::vector<int> writeSlot_;
    std::string error_;
};

}  // namespace tavrel
