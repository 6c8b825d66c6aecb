#pragma once

namespace murko_server {

// One step of a store's schema. Versions count up from 1 and a step, once
// released, is never edited: a database records which steps it has had in
// schema_migrations and gets only the later ones.
struct Migration {
  int version;
  const char* sql;
};

}  // namespace murko_server
