#pragma once

namespace palvo::db {

// The shared pool of SQLite connections; registered as shared state at start-up.
class Pool {
public:
    virtual ~Pool() = default;
};

} // namespace palvo::db
