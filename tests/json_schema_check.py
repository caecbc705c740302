#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks revertor-inspect's JSON documents against the schemas it ships.

Usage: json_schema_check.py SCHEMA_DIRECTORY SCHEMA FILE...
       json_schema_check.py --references SCHEMA_DIRECTORY
SCHEMA is one of listing, losses, diff. Each FILE holds one document. Prints one
line for each problem and exits with 1 when there is any, 0 when every document
matches its schema.

The schemas are found by their own absolute "$id", as any validator given the four
of them finds them: nothing is looked up by file name or against a base URI, and
nothing is fetched. --references checks that each schema has such an "$id" and
that every "$ref" of every schema resolves that way."""

import json
import pathlib
import sys
import urllib.parse
import warnings

import jsonschema


def schemas_in(schema_directory):
    return {
        path.name.removesuffix(".schema.json"): json.loads(path.read_text())
        for path in sorted(pathlib.Path(schema_directory).glob("*.schema.json"))
    }


def validator_for(schemas, name):
    schema = schemas[name]
    cls = jsonschema.validators.validator_for(schema)
    cls.check_schema(schema)
    try:
        import referencing

        # No retrieve: a reference to anything but the four schemas fails.
        registry = referencing.Registry().with_resources(
            (s["$id"], referencing.Resource.from_contents(s)) for s in schemas.values()
        )
        return cls(schema, registry=registry)
    except ImportError:
        # Older releases resolve references by a resolver with a store of schemas.
        with warnings.catch_warnings():
            warnings.simplefilter("ignore", DeprecationWarning)
            store = {s["$id"]: s for s in schemas.values()}
            resolver = jsonschema.RefResolver.from_schema(schema, store=store)
        return cls(schema, resolver=resolver)


def references_in(value):
    if isinstance(value, dict):
        for key, member in value.items():
            if key == "$ref" and isinstance(member, str):
                yield member
            else:
                yield from references_in(member)
    elif isinstance(value, list):
        for member in value:
            yield from references_in(member)


def reference_problems(schemas):
    problems = []
    for name, schema in schemas.items():
        identifier = schema.get("$id", "")
        if not urllib.parse.urlsplit(identifier).scheme:
            problems.append(f"{name}: no absolute $id: {identifier!r}")
            continue
        validator = validator_for(schemas, name)
        for reference in references_in(schema):
            try:
                if hasattr(validator, "_resolver"):
                    validator._resolver.lookup(reference)
                else:
                    with warnings.catch_warnings():
                        warnings.simplefilter("ignore", DeprecationWarning)
                        validator.resolver.resolve(reference)
            except Exception as error:  # any failure to resolve is the problem named
                problems.append(f"{name}: $ref {reference!r} does not resolve: {str(error)[:200]}")
    return problems


def main(arguments):
    if len(arguments) == 2 and arguments[0] == "--references":
        problems = reference_problems(schemas_in(arguments[1]))
        for problem in problems:
            print(problem)
        return 1 if problems else 0
    if len(arguments) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    validator = validator_for(schemas_in(arguments[0]), arguments[1])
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
