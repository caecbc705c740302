#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks revertor-inspect's JSON documents against the schemas it ships.

Usage: json_schema_check.py SCHEMA_DIRECTORY SCHEMA FILE...
SCHEMA is one of listing, losses, diff. Each FILE holds one document. Prints one
line for each problem and exits with 1 when there is any, 0 when every document
matches its schema."""

import json
import pathlib
import sys
import warnings

import jsonschema


def validator_for(schema_directory, name):
    directory = pathlib.Path(schema_directory).resolve()
    schema = json.loads((directory / (name + ".schema.json")).read_text())
    cls = jsonschema.validators.validator_for(schema)
    cls.check_schema(schema)
    try:
        import referencing

        def retrieve(uri):
            path = directory / uri.split("/")[-1]
            return referencing.Resource.from_contents(json.loads(path.read_text()))

        registry = referencing.Registry(retrieve=retrieve)
        return cls(schema, registry=registry)
    except ImportError:
        # Older releases resolve references by a resolver at the schema's own place.
        with warnings.catch_warnings():
            warnings.simplefilter("ignore", DeprecationWarning)
            resolver = jsonschema.RefResolver((directory / "x").as_uri(), schema)
        return cls(schema, resolver=resolver)


def main(arguments):
    if len(arguments) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    validator = validator_for(arguments[0], arguments[1])
    problems = 0
    for file in arguments[2:]:
        try:
            document = json.loads(pathlib.Path(file).read_text(encoding="utf-8"))
        except ValueError as error:
            print(f"{file}: not JSON: {error}")
            problems += 1
            continue
        for error in sorted(validator.iter_errors(document), key=lambda e: list(e.path)):
            path = "/".join(str(p) for p in error.absolute_path)
            print(f"{file}: at /{path}: {error.message[:300]}")
            problems += 1
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
